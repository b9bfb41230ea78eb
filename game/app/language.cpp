// SPDX-License-Identifier: MIT
#include "game/app/language.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/app.h"
#include "engine/audio.h"
#include "engine/error.h"
#include "engine/object.h"
#include "engine/world.h"
#include "engine/prefs.h"
#include "game/app/numbers.h"

namespace game {

// Decides which language the game speaks and switches its voices. The environment or a list of
// tags is reduced to a known code or an empty string, and chooseLanguage() weighs a forced code,
// the stored preference and the device's code in that order, ending at English. applyLanguage()
// then sets the sound locale and reloads the number bank's voices. English is kept as the empty
// locale, which currentLanguage() turns back into its code.
const std::vector<Language>& languages() {
    static const std::vector<Language> all{
        {"en", "English"},  {"fi", "Suomi"},    {"cs", "Čeština"},  {"ca", "Català"},
        {"ru", "Русский"},  {"it", "Italiano"}, {"de", "Deutsch"},  {"fr", "Français"},
        {"es", "Español"},  {"pt", "Português"},
    };
    return all;
}

bool isLanguage(const std::string& code) {
    const auto& all = languages();
    return std::any_of(all.begin(), all.end(), [&](const Language& l) { return code == l.code; });
}

const std::vector<std::string>& spokenClips() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out;
        const auto add = [&out](const std::string& prefix, int count) {
            // Numbers start at 1 and include count, so a count of 3 gives the endings 1, 2 and 3.
            for (int n = 1; n <= count; ++n) out.push_back(prefix + std::to_string(n));
        };
        add("voices/female/", kNumberVoices);
        add("voices/male/", kNumberVoices);
        add("appreciate/appreciate_", kPraiseClips);
        add("encourage/encourage_", kEncouragementClips);
        return out;
    }();
    return all;
}

std::string firstMissingClip(const std::string& soundFolder, const std::string& code) {
    // English counts as complete without a look at the disk, so chooseLanguage() can fall back on
    // it.
    if (code == kEnglish) return "";
    std::error_code ec;
    for (const std::string& clip : spokenClips()) {
        const std::string base = soundFolder + "/" + code + "/" + clip;
        // Either format will do. With the error code passed in, a path that cannot be read counts
        // as missing instead of throwing. For "fi" the first clip tried is fi/voices/female/1, as
        // .ogg and then as .wav.
        if (!std::filesystem::is_regular_file(base + ".ogg", ec) && !std::filesystem::is_regular_file(base + ".wav", ec))
            return code + "/" + clip;
    }
    return "";
}

namespace {

// The clip missing for code in the running game, or "". The browser page fetches a language's
// voices only when the game is to speak it (web/shell.html), so there the files at hand say
// nothing of the others: it serves the packaged set, which the asset checks keep whole.
std::string missingHere(const std::string& code) {
#ifdef __EMSCRIPTEN__
    (void)code;
    return "";
#else
    return firstMissingClip(engine::soundFolder(), code);
#endif
}

}  // namespace

std::vector<Language> completeLanguages() {
    std::vector<Language> out;
    for (const Language& l : languages())
        if (missingHere(l.code).empty()) out.push_back(l);
    return out;
}

namespace {

// The language part of a locale or tag: letters up to the first '_', '-', '.' or '@'.
std::string languagePart(const std::string& name) {
    std::string out;
    for (char ch : name) {
        if (ch == '_' || ch == '-' || ch == '.' || ch == '@') break;
        // The cast matters: tolower is undefined for negative values, which bytes beyond ASCII can
        // be as plain char.
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return out;
}

}  // namespace

// "pt_BR.UTF-8" gives "pt"; "C.UTF-8" gives "c", which is not in the list, and so an empty string.
std::string languageOfLocale(const std::string& locale) {
    std::string code = languagePart(locale);
    return isLanguage(code) ? code : std::string();
}

std::string languageFromEnvironment(const std::function<const char*(const char*)>& getenv) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        // The first variable that is set and not empty decides, even when its language is unknown:
        // LC_ALL=C with LANG=fi_FI gives an empty string, not "fi".
        if (value && *value) return languageOfLocale(value);
    }
    return {};
}

std::string languageFromTags(const std::vector<std::string>& tags) {
    // Here an unknown language is passed over: "sv" followed by "de-AT" gives "de".
    for (const std::string& tag : tags)
        if (std::string code = languageOfLocale(tag); !code.empty()) return code;
    return {};
}

std::string currentLanguage() {
    const std::string& locale = engine::soundLocale();
    return locale.empty() ? kEnglish : locale;
}

// A forced code that is unknown or incomplete throws, while a bad stored one is logged and the
// choice moves on to the device's. The result is applied but not stored.
void chooseLanguage(const std::string& forced, const std::string& device) {
    std::string code = forced;
    if (!code.empty() && !isLanguage(code)) throw engine::EngineError("no language \"" + code + "\"");
    if (!code.empty()) {
        if (std::string missing = missingHere(code); !missing.empty())
            throw engine::EngineError("the language \"" + code + "\" is missing its clip " + missing);
    }
    if (code.empty() && engine::prefs::hasKey(kLanguageKey)) {
        std::string stored = engine::prefs::getString(kLanguageKey);
        if (!isLanguage(stored))
            engine::logError("unknown language \"" + stored + "\" in the preferences; speaking the device's");
        else if (std::string missing = missingHere(stored); !missing.empty())
            engine::logError("the language \"" + stored + "\" of the preferences is missing its clip " + missing +
                             "; speaking the device's");
        else
            code = stored;
    }
    // The device must already be a bare code such as "fi"; a full locale, like an empty string,
    // ends in English.
    if (code.empty()) code = isLanguage(device) && missingHere(device).empty() ? device : kEnglish;
    applyLanguage(code);
}

void applyLanguage(const std::string& code) {
    if (!isLanguage(code)) throw engine::EngineError("no language \"" + code + "\"");
    // Set before the reload, so that the bank loads its voices under the new locale. Without a
    // bank in the scene, only the locale changes.
    engine::setSoundLocale(code == kEnglish ? "" : code);
    if (engine::ObjectHandle bank = engine::find("NumbersObject"))
        if (auto* numbers = bank->getComponent<Numbers>()) numbers->reloadVoices();
}

void selectLanguage(const std::string& code) {
    // Applied first, so a code that is refused with a throw never reaches the preferences.
    applyLanguage(code);
    engine::prefs::setString(kLanguageKey, code);
}

}  // namespace game

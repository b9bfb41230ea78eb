// SPDX-License-Identifier: MIT
#include "game/app/language.h"

#include <algorithm>
#include <cctype>

#include "engine/app.h"
#include "engine/audio.h"
#include "engine/error.h"
#include "engine/object.h"
#include "engine/world.h"
#include "engine/prefs.h"
#include "game/app/numbers.h"

namespace game {

// Works out which language the game speaks and applies it to the sounds. Locale names and tags are
// cut down to a language code and matched against this table. chooseLanguage() takes the first it
// finds of the forced code, the stored preference, the device's language and English. It and
// selectLanguage() both go through applyLanguage(), but only selectLanguage() stores the choice.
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

namespace {

// The language part of a locale or tag: letters up to the first '_', '-', '.' or '@'.
std::string languagePart(const std::string& name) {
    std::string out;
    for (char ch : name) {
        if (ch == '_' || ch == '-' || ch == '.' || ch == '@') break;
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which a plain char can hold.
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return out;
}

}  // namespace

std::string languageOfLocale(const std::string& locale) {
    std::string code = languagePart(locale);
    return isLanguage(code) ? code : std::string();
}

std::string languageFromEnvironment(const std::function<const char*(const char*)>& getenv) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        // The first variable that is set decides, even when its language is not in the table:
        // LC_ALL=C with LANG=fi_FI gives no language, not "fi".
        if (value && *value) return languageOfLocale(value);
    }
    return {};
}

std::string languageFromTags(const std::vector<std::string>& tags) {
    // Unlike the environment, an unsupported tag is passed over: "sv-SE" then "de-DE" gives "de".
    for (const std::string& tag : tags)
        if (std::string code = languageOfLocale(tag); !code.empty()) return code;
    return {};
}

std::string currentLanguage() {
    const std::string& locale = engine::soundLocale();
    return locale.empty() ? kEnglish : locale;
}

void chooseLanguage(const std::string& forced, const std::string& device) {
    std::string code = forced;
    // An unknown forced code throws, while an unknown stored one is only logged, so an old
    // preference cannot stop the start.
    if (!code.empty() && !isLanguage(code)) throw engine::EngineError("no language \"" + code + "\"");
    if (code.empty() && engine::prefs::hasKey(kLanguageKey)) {
        std::string stored = engine::prefs::getString(kLanguageKey);
        if (isLanguage(stored))
            code = stored;
        else
            engine::logError("unknown language \"" + stored + "\" in the preferences; speaking the device's");
    }
    if (code.empty()) code = isLanguage(device) ? device : kEnglish;
    applyLanguage(code);
}

void applyLanguage(const std::string& code) {
    if (!isLanguage(code)) throw engine::EngineError("no language \"" + code + "\"");
    engine::setSoundLocale(code == kEnglish ? "" : code);
    // Voices reload after the locale is set, so they load for the new language. Without a bank
    // this step is skipped.
    if (engine::ObjectHandle bank = engine::find("NumbersObject"))
        if (auto* numbers = bank->getComponent<Numbers>()) numbers->reloadVoices();
}

void selectLanguage(const std::string& code) {
    // Applied first: an unknown code throws here and never reaches the preferences.
    applyLanguage(code);
    engine::prefs::setString(kLanguageKey, code);
}

}  // namespace game

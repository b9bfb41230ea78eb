// SPDX-License-Identifier: MIT
#pragma once
// The language the game speaks: its voices (number words, praise, encouragement) and its
// little text. English is the packaged sounds' own; every other language's clips sit under
// a folder of its code ("fi/voices/female/3"), which the engine's sound locale puts in the
// place of the English ones. Chosen at start-up: a language forced by the command line,
// else the grown-up's choice in the preferences (key "language"), else the device's, else
// English; a grown-up changes it behind the parental gate.
#include <functional>
#include <string>
#include <vector>

namespace game {

struct Language {
    const char* code;     // "fi": the sound folder, the preference value, --lang
    const char* ownName;  // its name in its own language and script: "Suomi"
};

inline constexpr char kLanguageKey[] = "language";
// How many clips of each kind the number bank speaks: voices/female/1 to 10, and so on.
inline constexpr int kNumberVoices = 10;
inline constexpr int kPraiseClips = 22;
inline constexpr int kEncouragementClips = 8;
inline constexpr char kEnglish[] = "en";

// The shipped languages, English first.
const std::vector<Language>& languages();
bool isLanguage(const std::string& code);

// The clips a language speaks in, each of which a language other than English must have a
// file for (under its folder) to be offered at all: a voice half in English is no language
// for a child. Paths under the sound folder, without extension ("voices/male/3").
const std::vector<std::string>& spokenClips();
// The first clip of spokenClips() that code has no file for under soundFolder, as its path
// ("fi/voices/male/3"), or "" when the language is whole. English is always whole here: its
// clips are the game's own essential assets, and a missing one stops the start.
std::string firstMissingClip(const std::string& soundFolder, const std::string& code);
// The shipped languages whose every clip is there, English first, in the running game:
// the ones the grown-ups' corner offers.
std::vector<Language> completeLanguages();

// The language of a locale name ("fi_FI.UTF-8", "pt_BR", "de", "ca@valencia"), if shipped;
// else "" (also for "C" and "POSIX").
std::string languageOfLocale(const std::string& locale);
// The device's language as gettext finds the locale of messages: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty names it. "" when that one is not shipped
// or none is set.
std::string languageFromEnvironment(const std::function<const char*(const char*)>& getenv);
// The first of a list of language tags (the browser's navigator.languages: "fi-FI", "en")
// that is shipped, or "".
std::string languageFromTags(const std::vector<std::string>& tags);

// The language the game speaks now.
std::string currentLanguage();
// Start-up: forced (the command line; must be shipped and whole) if given, else the
// preference if it names a shipped language that is whole (an unknown or incomplete one is
// one error line), else device if shipped and whole, else English. Applied before any voice
// is loaded.
void chooseLanguage(const std::string& forced, const std::string& device);
// Speaks code from now on: the engine's sound locale, and the number bank's voices and
// praise loaded again (scenes loaded from now on load theirs in it). No preference written.
void applyLanguage(const std::string& code);
// A grown-up's choice: kept in the preferences and applied at once.
void selectLanguage(const std::string& code);

}  // namespace game

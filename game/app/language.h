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
inline constexpr char kEnglish[] = "en";

// The shipped languages, English first.
const std::vector<Language>& languages();
bool isLanguage(const std::string& code);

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
// Start-up: forced (the command line; must be shipped) if given, else the preference if it
// names a shipped language (an unknown value is logged as an error), else device if
// shipped, else English. Applied before any voice is loaded.
void chooseLanguage(const std::string& forced, const std::string& device);
// Speaks code from now on: the engine's sound locale, and the number bank's voices and
// praise loaded again (scenes loaded from now on load theirs in it). No preference written.
void applyLanguage(const std::string& code);
// A grown-up's choice: kept in the preferences and applied at once.
void selectLanguage(const std::string& code);

}  // namespace game

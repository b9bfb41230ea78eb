// SPDX-License-Identifier: MIT
// The language the game speaks: chosen from the command line, the grown-up's preference and
// the device, heard in every voice the games play, and changed without a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "game/app/language.h"
#include "game/app/numbers.h"
#include "game/scenes/build_list.h"
#include "puzzle_game.h"
#include "support/game_harness.h"

namespace {

using game::testing::GameHarness;
using game::testing::GameHarnessOptions;

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

bool spoken(const std::string& path) {
    return startsWith(path, "voices/") || startsWith(path, "appreciate/") || startsWith(path, "encourage/");
}

game::Numbers& bank() { return engine::find("NumbersObject")->require<game::Numbers>(); }

std::vector<engine::AudioClip> bankClips() {
    game::Numbers& b = bank();
    std::vector<engine::AudioClip> all;
    for (const auto* list : {&b.femaleSounds, &b.maleSounds, &b.appreciationClips, &b.encouragementClips})
        all.insert(all.end(), list->begin(), list->end());
    return all;
}

GameHarnessOptions withLanguage(const std::string& forced, const std::string& device = "",
                                std::vector<std::pair<std::string, std::string>> prefs = {}) {
    GameHarnessOptions o;
    o.language = forced;
    o.deviceLanguage = device;
    o.prefs = std::move(prefs);
    return o;
}

// Every voice a scene plays (the bank's lists, and every spoken clip a scene declares) is
// found in the language's own folder, never the English one in its place, and has a length.
TEST(Language, EveryShippedLanguageHasEveryVoiceTheScenesPlay) {
    for (const game::Language& lang : game::languages()) {
        const std::string code = lang.code;
        SCOPED_TRACE(code);
        GameHarness h(withLanguage(code));
        ASSERT_TRUE(h.startUp());
        EXPECT_EQ(game::currentLanguage(), code);
        const std::string prefix = code == "en" ? "" : code + "/";
        std::vector<engine::AudioClip> clips = bankClips();
        ASSERT_EQ(clips.size(), 50u);
        for (const auto& def : game::buildList({}))
            for (const auto* list : {&def.sounds, &def.laterSounds})
                for (const std::string& p : *list)
                    if (spoken(p)) clips.push_back(engine::AudioClip::load(p));
        for (const engine::AudioClip& c : clips) {
            const std::string& path = c.path();
            EXPECT_TRUE(startsWith(path, prefix) && spoken(path.substr(prefix.size()))) << path;
            EXPECT_GT(c.length(), 0.1) << path;
        }
        EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    }
}

// A puzzle game in Finnish: the piece says its number and the shadow answers, both from the
// Finnish set, and nothing of another language is played.
TEST(Language, APuzzleGameInFinnishSpeaksTheFinnishNumbers) {
    GameHarnessOptions o = puzzle_test::puzzleOptions();
    o.language = "fi";
    GameHarness h(o);
    ASSERT_TRUE(h.startUp());
    ASSERT_TRUE(puzzle_test::waitForPieces(h));
    const int n = puzzle_test::pieceNumbers().front();
    puzzle_test::dragTo(h, n, puzzle_test::shadow(n)->position().xy());
    h.runFor(2);
    std::vector<std::string> clips;
    for (const auto& s : h.sounds()) clips.push_back(s.clip);
    const std::string num = std::to_string(n);
    EXPECT_NE(std::find(clips.begin(), clips.end(), "fi/voices/female/" + num), clips.end());
    EXPECT_NE(std::find(clips.begin(), clips.end(), "fi/voices/male/" + num), clips.end());
    for (const std::string& c : clips) EXPECT_TRUE(startsWith(c, "fi/") || startsWith(c, "sfx/")) << c;
}

TEST(Language, TheDevicesLanguageComesFromTheEnvironmentAsGettextReadsIt) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* want;
    };
    const Case cases[] = {
        {{{"LANG", "fi_FI.UTF-8"}}, "fi"},
        {{{"LC_ALL", "cs_CZ.UTF-8"}, {"LC_MESSAGES", "it_IT"}, {"LANG", "fi_FI.UTF-8"}}, "cs"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "ru_RU.UTF-8"}, {"LANG", "fi_FI.UTF-8"}}, "ru"},  // empty is unset
        {{{"LC_ALL", "sv_SE.UTF-8"}, {"LANG", "fi_FI.UTF-8"}}, ""},  // the first set one decides
        {{{"LANG", "ca_ES.UTF-8@valencia"}}, "ca"},
        {{{"LANG", "pt_BR"}}, "pt"},
        {{{"LANG", "de"}}, "de"},
        {{{"LANG", "C.UTF-8"}}, ""},
        {{{"LANG", "POSIX"}}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        auto getenv = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        std::string label;
        for (const auto& [k, v] : c.env) label += k + "=" + v + " ";
        EXPECT_EQ(game::languageFromEnvironment(getenv), c.want) << label;
    }
    EXPECT_EQ(game::languageFromTags({"sv-SE", "de-AT", "en-GB"}), "de");
    EXPECT_EQ(game::languageFromTags({"FR-ca"}), "fr");
    EXPECT_EQ(game::languageFromTags({"sv", "nb"}), "");
}

// What the game speaks at start-up, by what the command line, the preference and the device
// say; a value it does not have is passed over, a stored one with one error.
TEST(Language, StartUpSpeaksTheForcedThenTheStoredThenTheDevicesLanguageElseEnglish) {
    struct Case {
        const char* forced;
        const char* device;
        std::vector<std::pair<std::string, std::string>> prefs;
        const char* want;
        size_t errors;
    };
    const Case cases[] = {
        {"", "", {}, "en", 0},
        {"", "it", {}, "it", 0},
        {"", "sv", {}, "en", 0},
        {"", "it", {{"language", "ca"}}, "ca", 0},
        {"de", "it", {{"language", "ca"}}, "de", 0},
        {"", "it", {{"language", "klingon"}}, "it", 1},
        {"", "", {{"language", "FI"}}, "en", 1},
        {"", "es", {{"ordertype", "sequence"}}, "es", 0},  // a file from before the language
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.forced) + "|" + c.device + "|" + (c.prefs.empty() ? "" : c.prefs[0].second));
        GameHarness h(withLanguage(c.forced, c.device, c.prefs));
        ASSERT_TRUE(h.startUp());
        EXPECT_EQ(game::currentLanguage(), c.want);
        const std::string prefix = std::string(c.want) == "en" ? "" : std::string(c.want) + "/";
        bank().PlayNumberSound(3, false);
        EXPECT_EQ(h.sounds().back().clip, prefix + "voices/female/3");
        EXPECT_EQ(h.errors().size(), c.errors);
        if (c.errors) {
            EXPECT_NE(h.errors().front().find("language"), std::string::npos) << h.errors().front();
        }
    }
}

// A grown-up's choice is heard at once, in the bank and in the next game's praise, is kept
// as language=CODE, and is what the next run speaks.
TEST(Language, AChosenLanguageIsHeardAtOnceAndAfterARestart) {
    std::string stored;
    {
        GameHarness h(withLanguage("", "fi"));
        ASSERT_TRUE(h.startUp());
        bank().PlayEncouragement();
        EXPECT_TRUE(startsWith(h.sounds().back().clip, "fi/encourage/encourage_")) << h.sounds().back().clip;
        game::selectLanguage("ca");
        EXPECT_EQ(h.pref("language"), "ca");
        bank().PlayNumberSound(7, true);
        EXPECT_EQ(h.sounds().back().clip, "ca/voices/male/7");
        bank().PlayAppreciation();
        EXPECT_TRUE(startsWith(h.sounds().back().clip, "ca/appreciate/appreciate_")) << h.sounds().back().clip;
        // A game loaded after the change praises in the new language.
        engine::loadScene("CountScene");
        h.step(2);
        EXPECT_TRUE(startsWith(engine::AudioClip::load("appreciate/appreciate_1").path(), "ca/"));
        stored = h.pref("language");
    }
    GameHarness again(withLanguage("", "fi", {{"language", stored}}));
    ASSERT_TRUE(again.startUp());
    EXPECT_EQ(game::currentLanguage(), "ca");
    bank().PlayNumberSound(2, false);
    EXPECT_EQ(again.sounds().back().clip, "ca/voices/female/2");
}

}  // namespace

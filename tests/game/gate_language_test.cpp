// SPDX-License-Identifier: MIT
// The languages behind the parental gate: a grown-up who answers it and taps a language's
// name hears that language at once, in the next game and after a restart; the gate's words
// follow; a child cannot reach the row without the answer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/app/language.h"
#include "game/app/numbers.h"
#include "game/gate/parental_control_script.h"
#include "support/game_harness.h"

namespace {

using game::ParentalControlScript;
using game::testing::GameHarness;
using game::testing::GameHarnessOptions;

ParentalControlScript& gate() { return engine::find("ParentalGate")->require<ParentalControlScript>(); }
bool guardedShown() { return gate().guardedButtonObject->activeInHierarchy(); }

// The board showing the sum on show, 0 when none does.
int rightBoard() {
    int a = 0, b = 0;
    if (std::sscanf(gate().questionText->text.c_str(), "%d  +  %d", &a, &b) != 2) return 0;
    for (size_t i = 0; i < 3; ++i)
        if (gate().optionObjects[i]->getComponentInChildren<engine::Text>(true)->text == std::to_string(a + b))
            return static_cast<int>(i) + 1;
    return 0;
}

// Opens the gate and answers until the guarded part shows (however many sums it asks).
void answerTheGate(GameHarness& h) {
    ASSERT_TRUE(h.tapUi("gate_open"));
    for (int tries = 0; tries < 5 && !guardedShown(); ++tries) {
        int board = rightBoard();
        ASSERT_NE(board, 0) << gate().questionText->text;
        ASSERT_TRUE(h.tapUi("gate_board_" + std::to_string(board)));
        h.step();
    }
    ASSERT_TRUE(guardedShown());
    h.runFor(0.6);  // the guarded part has grown in
}

std::string labelText(const std::string& name) { return engine::find(name)->require<engine::Text>().text; }

game::Numbers& bank() { return engine::find("NumbersObject")->require<game::Numbers>(); }

TEST(GateLanguage, TappingCatalanSpeaksCatalanInTheNextGameAndAfterARestart) {
    GameHarnessOptions o;
    o.deviceLanguage = "fi";
    std::string stored;
    {
        GameHarness h(o);
        ASSERT_TRUE(h.startUp());
        answerTheGate(h);
        EXPECT_EQ(labelText("gate_rate_label"), "Arvioi peli");
        for (const game::Language& l : game::languages())
            EXPECT_TRUE(h.find(std::string("gate_lang_") + l.code).valid()) << l.code;
        ASSERT_TRUE(h.tapUi("gate_lang_ca"));
        h.step();
        EXPECT_EQ(h.pref("language"), "ca");
        EXPECT_EQ(game::currentLanguage(), "ca");
        // The gate thanks and its buttons speak Catalan at once.
        EXPECT_EQ(labelText("gate_thanks"), "Gràcies!");
        EXPECT_EQ(gate().guardedButtonObject->getComponentInChildren<engine::Text>(true)->text, "Valora l'app");
        // The bank speaks Catalan at once, and the next game too.
        bank().PlayNumberSound(4, false);
        EXPECT_EQ(h.sounds().back().clip, "ca/voices/female/4");
        engine::loadScene("ShelfScene");
        h.runFor(1);
        EXPECT_TRUE(h.errors().empty()) << h.errors().front();
        stored = h.pref("language");
    }
    o.prefs = {{"language", stored}};
    GameHarness again(o);
    ASSERT_TRUE(again.startUp());
    EXPECT_EQ(game::currentLanguage(), "ca");
    bank().PlayAppreciation();
    EXPECT_EQ(again.sounds().back().clip.rfind("ca/appreciate/appreciate_", 0), 0u) << again.sounds().back().clip;
}

// Without the answer the row is not there to tap: the language and the preference stay.
TEST(GateLanguage, TheRowIsOnlyReachedThroughTheAnswer) {
    GameHarness h;
    ASSERT_TRUE(h.startUp());
    EXPECT_FALSE(h.tapUi("gate_lang_de")) << "the gate is closed";
    ASSERT_TRUE(h.tapUi("gate_open"));
    EXPECT_FALSE(guardedShown());
    EXPECT_FALSE(h.tapUi("gate_lang_de")) << "the question is not answered";
    EXPECT_EQ(game::currentLanguage(), "en");
    EXPECT_EQ(h.pref("language"), "");
}

// A language with one clip missing would speak English clip by clip: it is not offered in
// the row, the device's language falls to English, and a stored choice of it is one error
// line and the device's language.
TEST(GateLanguage, ALanguageMissingAClipIsNeitherOfferedNorSpoken) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("numbers-langs-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::copy(NUMBERS_ASSETS, root, fs::copy_options::recursive);
    fs::remove(root / "sounds/fi/encourage/encourage_8.ogg");
    struct Case {
        const char* name;
        const char* device;
        const char* stored;
        const char* speaks;
        size_t errors;
    };
    for (const Case& c : {Case{"device fi", "fi", nullptr, "en", 0}, Case{"stored fi", "de", "fi", "de", 1},
                          Case{"stored fi, device fi", "fi", "fi", "en", 1}}) {
        SCOPED_TRACE(c.name);
        GameHarnessOptions o;
        o.assetRoot = root.string();
        o.deviceLanguage = c.device;
        if (c.stored) o.prefs = {{"language", c.stored}};
        GameHarness h(o);
        ASSERT_TRUE(h.startUp());
        EXPECT_EQ(game::currentLanguage(), c.speaks);
        ASSERT_EQ(h.errors().size(), c.errors);
        for (const std::string& line : h.errors())
            EXPECT_NE(line.find("fi/encourage/encourage_8"), std::string::npos) << line;
        answerTheGate(h);
        for (const game::Language& l : game::languages())
            EXPECT_EQ(h.find(std::string("gate_lang_") + l.code).valid(), std::string(l.code) != "fi") << l.code;
    }
    fs::remove_all(root);
}

}  // namespace

// SPDX-License-Identifier: MIT
// The languages behind the parental gate: a grown-up who answers it and taps a language's
// name hears "one, two, three" in it at once, and that language in the next game and after a
// restart; the page stays open for another try, its words follow; a child cannot reach the
// row without the answer.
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
#include "support/gate_driver.h"

namespace {

using game::ParentalControlScript;
using game::testing::GameHarness;
using game::testing::GameHarnessOptions;

bool guardedShown() { return game::testing::gatePageShown(); }

void answerTheGate(GameHarness& h) { ASSERT_TRUE(game::testing::answerTheGate(h)); }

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
        // Each tap speaks its sample, one word after the other, and leaves the page open with
        // its words in the language chosen; a second tap before the first sample ends cuts it.
        struct Try {
            const char* code;
            const char* rate;
            const char* ads;
        };
        for (const Try& t : {Try{"de", "App bewerten", "Werbung: an"}, Try{"ca", "Valora l'app", "Anuncis: sí"}}) {
            SCOPED_TRACE(t.code);
            const size_t before = h.sounds().size();
            ASSERT_TRUE(h.tapUi(std::string("gate_lang_") + t.code));
            h.runFor(3);
            std::vector<std::string> said;
            std::vector<double> at;
            for (size_t k = before; k < h.sounds().size(); ++k) {
                if (h.sounds()[k].source != "ParentalGate") continue;
                said.push_back(h.sounds()[k].clip);
                at.push_back(h.sounds()[k].time);
            }
            const std::string voice = std::string(t.code) + "/voices/female/";
            EXPECT_EQ(said, (std::vector<std::string>{voice + "1", voice + "2", voice + "3"}));
            for (size_t k = 1; k < at.size(); ++k) EXPECT_GT(at[k], at[k - 1] + 0.3) << "one word after the other";
            EXPECT_TRUE(guardedShown()) << "the page stays open";
            EXPECT_EQ(h.pref("language"), t.code);
            EXPECT_EQ(game::currentLanguage(), t.code);
            EXPECT_EQ(labelText("gate_rate_label"), t.rate);
            EXPECT_EQ(labelText("gate_ads_label"), t.ads);
            for (const game::Language& l : game::languages()) {
                const engine::Color c = h.find(std::string("gate_lang_") + l.code)->require<engine::Image>().color;
                EXPECT_EQ(c == engine::Color::white(), l.code == std::string(t.code)) << "marked: " << l.code;
            }
        }
        // The thanks speak the language too, after a store link.
        ASSERT_TRUE(h.tapUi("gate_more"));
        EXPECT_EQ(labelText("gate_thanks"), "Gràcies!");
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

// SPDX-License-Identifier: MIT
// The ads switch on the grown-ups' page: stored in the preferences as ads=on|off, read back
// at the next start (a file without it means ads on), and in effect at once: from the frame
// after "off" no banner and no full-screen ad, through six puzzle games; "on" brings them
// back. The command line's --ads still decides a run on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui.h"
#include "game/ads/ad_manager_recipe.h"
#include "game/ads/display_ads.h"
#include "puzzle_game.h"
#include "support/gate_driver.h"

using namespace puzzle_test;

namespace {

bool shown(game::testing::GameHarness& h, const char* name) {
    engine::ObjectHandle o = h.find(name);
    return o.valid() && o->activeInHierarchy();
}

std::string label(game::testing::GameHarness& h, const char* name) { return h.find(name)->require<engine::Text>().text; }

// Flips the switch behind the gate, waits a moment with the page open, and closes the gate.
void flipTheSwitch(game::testing::GameHarness& h, const std::string& before, const std::string& after) {
    ASSERT_TRUE(game::testing::answerTheGate(h));
    EXPECT_EQ(label(h, "gate_ads_label"), before);
    ASSERT_TRUE(h.tapUi("gate_ads"));
    EXPECT_EQ(label(h, "gate_ads_label"), after);
    EXPECT_TRUE(game::testing::gatePageShown()) << "the page stays open";
    h.runFor(2);
    EXPECT_FALSE(shown(h, "AdBanner")) << "no banner over the open gate, whichever way it was switched";
    ASSERT_TRUE(h.tapUi("gate_close"));
    h.runFor(0.5);
}

TEST(GateAds, OffStopsEveryAdFromTheNextFrameAndOnBringsThemBack) {
    game::testing::GameHarness h;
    ASSERT_TRUE(h.startUp());
    ASSERT_TRUE(h.runUntil([&] { return shown(h, "AdBanner"); }, 3));
    EXPECT_EQ(h.pref("ads"), "");

    flipTheSwitch(h, "Ads: on", "Ads: off");
    if (HasFatalFailure()) return;
    EXPECT_EQ(h.pref("ads"), "off");
    const size_t adEvents = h.events("ad").size();
    EXPECT_FALSE(shown(h, "AdBanner"));
    EXPECT_FALSE(h.find("AdManager").valid());
    EXPECT_FALSE(game::DisplayAds::instance);

    // Six puzzle games after the first 40 s would bring a full-screen ad with ads on.
    ASSERT_TRUE(h.tapUi("PuzzleButton"));
    for (int game = 1; game <= 6; ++game) {
        SCOPED_TRACE(testing::Message() << "game " << game);
        ASSERT_TRUE(waitForPieces(h));
        EXPECT_FALSE(shown(h, "AdBanner"));
        ASSERT_TRUE(playToTheNextGame(h));
    }
    ASSERT_GE(h.now(), 41);
    h.runFor(1);
    EXPECT_FALSE(shown(h, "AdInterstitial"));
    EXPECT_EQ(h.interstitialsShown(), 0);
    EXPECT_EQ(h.events("ad").size(), adEvents) << "no ad call after the switch";

    h.load("MenuScene");
    h.step();
    h.runFor(0.5);
    flipTheSwitch(h, "Ads: off", "Ads: on");
    if (HasFatalFailure()) return;
    EXPECT_EQ(h.pref("ads"), "on");
    EXPECT_TRUE(h.runUntil([&] { return shown(h, "AdBanner"); }, 3)) << "the banner is back";
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

// What the next start does with the stored switch, and the command line's word over it.
TEST(GateAds, TheStoredSwitchDecidesTheNextStartUnlessTheCommandLineSaysOtherwise) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> prefs;
        std::optional<game::AdMode> commandLine;
        bool ads;
    };
    const Case cases[] = {
        {"a file without the switch", {{"language", "en"}}, std::nullopt, true},
        {"on", {{"ads", "on"}}, std::nullopt, true},
        {"off", {{"ads", "off"}}, std::nullopt, false},
        {"off, but --ads house", {{"ads", "off"}}, game::AdMode::House, true},
        {"on, but --ads off", {{"ads", "on"}}, game::AdMode::Off, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::testing::GameHarnessOptions o;
        o.prefs = c.prefs;
        game::testing::GameHarness h(o);
        if (c.commandLine) game::setAdMode(*c.commandLine);
        ASSERT_TRUE(h.startUp());
        h.runFor(6);
        EXPECT_EQ(h.find("AdManager").valid(), c.ads);
        EXPECT_EQ(shown(h, "AdBanner"), c.ads);
        EXPECT_EQ(h.events("ad").empty(), !c.ads);
        ASSERT_TRUE(game::testing::answerTheGate(h));
        EXPECT_EQ(label(h, "gate_ads_label"), std::string(c.prefs[0].second == "off" ? "Ads: off" : "Ads: on"))
            << "the switch shows what is stored";
    }
}

}  // namespace

// SPDX-License-Identifier: MIT
// The ads in the whole game as a child meets them: the house banner under the menu from
// start-up on, and after six puzzle games a house interstitial that keeps the game from the
// child's fingers until its close button is tapped.
#include <gtest/gtest.h>

#include "engine/ui.h"
#include "game/ads/display_ads.h"
#include "game/ads/house_ads.h"
#include "puzzle_game.h"

using namespace puzzle_test;

namespace {

bool shown(game::testing::GameHarness& h, const char* name) {
    engine::ObjectHandle o = h.find(name);
    return o.valid() && o->activeInHierarchy();
}

}  // namespace

TEST(GameAds, BannerFromTheMenuOnAndAnInterstitialAtTheSixthPuzzleGame) {
    game::testing::GameHarness h;
    ASSERT_TRUE(h.startUp());
    ASSERT_EQ(engine::activeSceneName(), "MenuScene");
    ASSERT_TRUE(h.runUntil([&] { return shown(h, "AdBanner"); }, 3)) << "the banner is up over the menu";
    std::optional<engine::Rect> strip = h.find("AdBanner")->require<engine::Image>().screenRect();
    ASSERT_TRUE(strip);
    EXPECT_NEAR(strip->y, 0, 0.01) << "at the bottom";
    EXPECT_NEAR(strip->w, 1280, 0.01);

    ASSERT_TRUE(h.tapUi("PuzzleButton"));
    for (int game = 1; game <= 5; ++game) {
        SCOPED_TRACE(testing::Message() << "game " << game << " at " << h.now() << " s");
        ASSERT_TRUE(waitForPieces(h));
        EXPECT_FALSE(shown(h, "AdInterstitial"));
        ASSERT_TRUE(playToTheNextGame(h));
    }
    ASSERT_GE(h.now(), 41) << "the sixth game must come after the first 40 s for this test";
    h.step();
    ASSERT_TRUE(shown(h, "AdClose")) << "the sixth game brings the interstitial";

    // The pieces fly in under the card, but the child cannot take them.
    ASSERT_TRUE(waitForPieces(h));
    std::vector<int> numbers = pieceNumbers();
    ASSERT_FALSE(numbers.empty());
    placeOnItsShadow(h, numbers[0]);
    EXPECT_FALSE(placed(numbers[0])) << "the card takes the press";
    EXPECT_EQ(game::Controller::objCount, static_cast<int>(numbers.size()));

    ASSERT_TRUE(h.tapUi("AdClose"));
    h.step();
    EXPECT_FALSE(shown(h, "AdInterstitial"));
    EXPECT_TRUE(shown(h, "AdBanner")) << "the banner stays";
    h.runFor(game::ads::HouseAds::kHoldAfterClose + 0.05);  // the moment after a close takes no press
    placeOnItsShadow(h, numbers[0]);
    EXPECT_TRUE(placed(numbers[0])) << "the game is the child's again";
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

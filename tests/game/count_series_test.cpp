// SPDX-License-Identifier: MIT
// Game after game in one scene: the four board numbers of every n, n never the same twice in
// a row (also across leaving and coming back), the pictures changing from game to game, and
// every game counting two plays towards the next full-screen ad.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "count_game.h"
#include "engine/app.h"
#include "engine/engine.h"
#include "engine/random.h"

namespace {

using namespace count_test;

TEST(CountOptions, EveryNGetsItselfItsNeighboursAndOneMoreShuffledOverTheBoards) {
    struct Case {
        int n;
        std::set<int> fixed;  // n and the two that always come with it
        std::set<int> third;  // where the fourth number is drawn from
    };
    const Case cases[] = {
        {1, {1, 2, 3}, {4, 5, 6, 7, 8}}, {2, {2, 3, 1}, {4, 5, 6, 7, 8}}, {3, {3, 4, 2}, {1, 5, 6, 7, 8}},
        {4, {4, 5, 3}, {1, 2, 6, 7, 8}}, {5, {5, 6, 4}, {9}},             {6, {6, 7, 5}, {9}},
        {7, {7, 8, 6}, {9}},             {8, {8, 9, 7}, {6}},             {9, {9, 7, 8}, {6}},
    };
    GameHarness h(countOptions());  // the shared generator, seeded
    const std::array<int, 9> numbers{1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (const Case& c : cases) {
        SCOPED_TRACE("n = " + std::to_string(c.n));
        std::set<int> thirdsSeen, placesOfN;
        for (int draw = 0; draw < 300; ++draw) {
            std::array<int, 4> options = game::populateOptions(numbers, c.n);
            std::set<int> distinct(options.begin(), options.end());
            ASSERT_EQ(distinct.size(), 4u) << "four different numbers";
            for (int f : c.fixed) ASSERT_EQ(distinct.count(f), 1u) << f;
            for (int v : options)
                if (!c.fixed.count(v)) {
                    ASSERT_EQ(c.third.count(v), 1u) << v << " is not one to offer with " << c.n;
                    thirdsSeen.insert(v);
                }
            placesOfN.insert(static_cast<int>(std::find(options.begin(), options.end(), c.n) - options.begin()));
        }
        EXPECT_EQ(thirdsSeen, c.third) << "every allowed fourth number comes up";
        EXPECT_EQ(placesOfN.size(), 4u) << "the answer can stand on any board";
    }
}

TEST(CountSeries, ManyGamesInARowNeverRepeatNAndShowEveryPicture) {
    GameHarness h(countOptions(5));
    ASSERT_TRUE(h.startUp());
    std::vector<int> ns;
    std::set<std::string> pictures;
    for (int game = 0; game < 60; ++game) {
        ASSERT_TRUE(waitForBoards(h)) << "game " << game;
        closeAnyAd(h);
        ns.push_back(answer());
        std::string picture = spriteOf(item(1));
        pictures.insert(picture);
        // Counting one object shows the splashed picture that belongs to this one.
        tapItem(h, 1);
        EXPECT_EQ(spriteOf(item(1)), "count/splashed/" + picture.substr(picture.rfind('/') + 1));
        ASSERT_TRUE(answerAndWaitForTheNext(h));
    }
    for (size_t i = 1; i < ns.size(); ++i) EXPECT_NE(ns[i], ns[i - 1]) << "games " << i - 1 << " and " << i;
    EXPECT_EQ(std::set<int>(ns.begin(), ns.end()).size(), 9u) << "every n from 1 to 9 comes up";
    EXPECT_EQ(pictures.size(), 5u) << "five kinds of objects";
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

// The first game of a run can have any n.
TEST(CountSeries, TheFirstGameOfARunCanCountAnyNumber) {
    std::set<int> firsts;
    for (uint64_t seed = 1; seed <= 60 && firsts.size() < 9; ++seed) {
        GameHarness h(countOptions(seed));
        ASSERT_TRUE(h.startUp());
        firsts.insert(answer());
    }
    EXPECT_EQ(firsts, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// The previous game's n is remembered across scene loads: coming back from the menu (at any
// moment of a game) never starts with the number just played.
TEST(CountSeries, LeavingAndComingBackNeverRepeatsTheLastN) {
    GameHarness h(countOptions(3));
    ASSERT_TRUE(h.startUp());
    for (int visit = 0; visit < 12; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_EQ(engine::activeSceneName(), "CountScene");
        // Leave while objects appear, while boards come, or later; Home, a loading button, once
        // the scene a tap loaded has settled (the back key acts at once).
        h.runFor(visit % 2 ? std::max(0.3 * visit, game::MenuButtons::kSettleSeconds) : 0.3 * visit);
        int last = answer();
        if (visit % 2) {
            ASSERT_TRUE(h.tapUi("HomeButton"));
        } else {
            h.back();
        }
        h.step();
        ASSERT_EQ(engine::activeSceneName(), "MenuScene");
        h.settle();
        ASSERT_TRUE(h.tapUi("CountButton"));
        h.step(2);
        ASSERT_EQ(engine::activeSceneName(), "CountScene");
        EXPECT_NE(answer(), last);
    }
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

// Each game adds 2 to the ad manager's play counter, which brings an ad from 12 on once 40 s
// have passed: the fifth game (10) shows none, the sixth (12) does.
TEST(CountSeries, EveryGameCountsTwoPlaysTowardsTheNextAd) {
    GameHarness h(countOptions());
    const int adsBefore = h.interstitialsShown();
    ASSERT_TRUE(h.startUp());
    for (int game = 1; game <= 3; ++game) {
        ASSERT_TRUE(waitForBoards(h));
        ASSERT_TRUE(answerAndWaitForTheNext(h));
    }
    ASSERT_TRUE(waitForBoards(h));
    h.runUntil([&] { return h.now() > 41; }, 60);
    ASSERT_TRUE(answerAndWaitForTheNext(h));
    h.step();
    EXPECT_EQ(h.interstitialsShown() - adsBefore, 0) << "the fifth game";
    ASSERT_TRUE(waitForBoards(h));
    ASSERT_TRUE(answerAndWaitForTheNext(h));
    h.step();
    EXPECT_EQ(h.interstitialsShown() - adsBefore, 1) << "the sixth game";
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

}  // namespace

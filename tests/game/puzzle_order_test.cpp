// SPDX-License-Identifier: MIT
// Which numbers a puzzle game plays and where they go: random games on either screen class,
// a whole sequence pass and into the next, the random pools' refill, and the order button.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/app.h"
#include "engine/engine.h"
#include "engine/audio.h"
#include "engine/ui.h"
#include "game/ads/display_ads.h"
#include "puzzle_game.h"

namespace {

using namespace puzzle_test;
using game::Controller;
using game::StaticArrays;
using game::testing::GameHarness;
namespace tables = game::layout_tables;

// Each piece shows its number from one set, its shadow the same set's silhouette; the piece
// has the female voice and the shadow the male one. Returns the set.
int checkDressing(const std::vector<int>& numbers) {
    int set = spriteSet(spriteOf(piece(numbers.front())));
    for (int n : numbers) {
        SCOPED_TRACE("number " + std::to_string(n));
        std::string k = std::to_string(set), v = std::to_string(n);
        EXPECT_EQ(spriteOf(piece(n)), "numbers/set" + k + "/" + v);
        EXPECT_EQ(spriteOf(shadow(n)), "numbers/set" + k + "_shadow/" + v);
        EXPECT_EQ(piece(n)->require<engine::AudioSource>().clip.path(), "voices/female/" + v);
        EXPECT_EQ(shadow(n)->require<engine::AudioSource>().clip.path(), "voices/male/" + v);
    }
    return set;
}

// The pieces stand in the start column, top row first.
void checkColumn(const std::vector<int>& numbers) {
    const bool four = numbers.size() == 4;
    for (size_t i = 0; i < numbers.size(); ++i) {
        Vec3 want = four ? tables::initial4Positions[i] : tables::initialPositions[i];
        EXPECT_EQ(piece(numbers[i])->position(), Vec3(StaticArrays::leftX, want.y, want.z)) << "row " << i;
    }
}

TEST(PuzzleRandomOrder, ThreePiecesOnALayoutOfTheScreensTable) {
    struct Case {
        int width, height;
        bool wide;
    };
    const Case cases[] = {
        {1280, 800, false},  // 1.6
        {1320, 800, false},  // the float nearest 1.65 is just below it
        {800, 480, true},    // 5:3
        {1920, 1080, true},  // 16:9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        GameHarness h(puzzleOptions("", c.width, c.height));
        ASSERT_TRUE(h.startUp());
        ASSERT_TRUE(waitForPieces(h));

        std::vector<int> numbers = pieceNumbers();
        ASSERT_EQ(numbers.size(), 3u);
        EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), 3u);
        std::vector<Vec3> spots = shadowPositions(numbers);
        if (c.wide)
            EXPECT_TRUE(layoutOf(spots, tables::targetPositionSets_wideScreen));
        else
            EXPECT_TRUE(layoutOf(spots, tables::targetPositionSets));
        checkColumn(numbers);
        checkDressing(numbers);
        EXPECT_GE(Controller::tweenType, 1);
        EXPECT_LE(Controller::tweenType, 8);
        EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    }
}

TEST(PuzzleSequenceOrder, OnePassIsOneTwoThreeThenFourFiveSixThenFourPiecesAndAgain) {
    GameHarness h(puzzleOptions("sequence"));
    ASSERT_TRUE(h.startUp());
    const std::vector<std::vector<int>> games{{1, 2, 3}, {4, 5, 6}, {7, 8, 9, 10}, {1, 2, 3}};
    int passSet = 0;
    for (size_t g = 0; g < games.size(); ++g) {
        SCOPED_TRACE("game " + std::to_string(g + 1));
        ASSERT_TRUE(waitForPieces(h));
        std::vector<int> numbers = pieceNumbers();
        ASSERT_EQ(numbers, games[g]);
        EXPECT_EQ(Controller::objCount, static_cast<int>(numbers.size()));
        std::vector<Vec3> spots = shadowPositions(numbers);
        if (numbers.size() == 4)
            EXPECT_TRUE(layoutOf(spots, tables::target4PositionSets));
        else
            EXPECT_TRUE(layoutOf(spots, tables::targetPositionSets));
        checkColumn(numbers);
        int set = checkDressing(numbers);
        EXPECT_EQ(set, StaticArrays::numberSetSelector);
        if (g == 0) passSet = set;
        if (g < 3) {
            EXPECT_EQ(set, passSet) << "one sprite set serves a whole pass";
        }
        ASSERT_TRUE(playToTheNextGame(h));
    }
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

TEST(PuzzleSequenceOrder, FourPieceGameOnAWideScreenUsesTheWideTable) {
    GameHarness h(puzzleOptions("sequence", 1920, 1080));
    ASSERT_TRUE(h.startUp());
    for (int g = 0; g < 2; ++g) {
        ASSERT_TRUE(waitForPieces(h));
        EXPECT_TRUE(layoutOf(shadowPositions(pieceNumbers()), tables::targetPositionSets_wideScreen));
        ASSERT_TRUE(playToTheNextGame(h));
    }
    ASSERT_TRUE(waitForPieces(h));
    std::vector<int> numbers = pieceNumbers();
    ASSERT_EQ(numbers, (std::vector<int>{7, 8, 9, 10}));
    EXPECT_TRUE(layoutOf(shadowPositions(numbers), tables::target4PositionSets_wideScreen));
    checkColumn(numbers);
}

// Every random pool is set the same before the first game, so whichever set is drawn the
// case holds; the others must stay as they were.
TEST(PuzzleRandomOrder, APoolTooShortForAGameStartsAgainFull) {
    struct Case {
        const char* name;
        std::optional<std::vector<int>> before;
        std::set<int> pieces;  // empty: any three
        size_t leftAfter;
    };
    const Case cases[] = {
        {"absent at the first game", std::nullopt, {}, 7},
        {"exactly three left", std::vector<int>{3, 4, 5}, {4, 5, 6}, 0},
        {"two left are dropped", std::vector<int>{0, 9}, {}, 7},
        {"one left is dropped", std::vector<int>{6}, {}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h(puzzleOptions());
        for (auto* pool : {&StaticArrays::numsList_1, &StaticArrays::numsList_2, &StaticArrays::numsList_3,
                           &StaticArrays::numsList_4})
            *pool = c.before;
        ASSERT_TRUE(h.startUp());
        ASSERT_TRUE(waitForPieces(h));
        std::vector<int> numbers = pieceNumbers();
        ASSERT_EQ(numbers.size(), 3u);
        int set = spriteSet(spriteOf(piece(numbers.front())));
        std::optional<std::vector<int>>* pools[] = {&StaticArrays::numsList_1, &StaticArrays::numsList_2,
                                                    &StaticArrays::numsList_3, &StaticArrays::numsList_4};
        for (int k = 1; k <= 4; ++k) {
            const auto& pool = *pools[k - 1];
            if (k != set) {
                EXPECT_EQ(pool, c.before) << "set " << k << " was not drawn";
                continue;
            }
            ASSERT_TRUE(pool.has_value());
            EXPECT_EQ(pool->size(), c.leftAfter);
            // Within one filling nothing repeats: what was played and what is left make it up.
            std::set<int> all(pool->begin(), pool->end());
            for (int n : numbers) {
                EXPECT_TRUE(all.insert(n - 1).second) << n << " is still in the pool";
            }
            if (c.leftAfter == 7) {
                EXPECT_EQ(all.size(), 10u);
            }
        }
        if (!c.pieces.empty()) {
            EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()), c.pieces);
        }
    }
}

std::string orderButtonShows() {
    return engine::find("OrderButton")->require<engine::Image>().activeSprite().name();
}

TEST(PuzzleOrderButton, ShownAfterASecondOrTwoAndSwitchesToOneTwoThreeAndBack) {
    GameHarness h(puzzleOptions());
    ASSERT_TRUE(h.startUp());
    double started = h.now();
    EXPECT_FALSE(h.find("PuzzleMenu").valid());
    ASSERT_TRUE(h.runUntil([&] { return h.find("PuzzleMenu").valid(); }, 3));
    EXPECT_GE(h.now() - started, 1.0);
    EXPECT_LE(h.now() - started, 2.0 + 1.5 / 60);
    EXPECT_EQ(orderButtonShows(), "ui/order_sequence");

    ASSERT_TRUE(h.tapUi("OrderButton"));
    h.step();
    EXPECT_EQ(h.pref("ordertype"), "sequence");
    ASSERT_TRUE(waitForPieces(h));
    EXPECT_EQ(pieceNumbers(), (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(h.runUntil([&] { return h.find("OrderButton").valid(); }, 3));
    EXPECT_EQ(orderButtonShows(), "ui/order_random");

    // Half-way through a pass and back: random, then sequence again starts at 1.
    ASSERT_TRUE(playToTheNextGame(h));
    ASSERT_TRUE(waitForPieces(h));
    EXPECT_EQ(pieceNumbers(), (std::vector<int>{4, 5, 6}));
    ASSERT_TRUE(h.runUntil([&] { return h.find("OrderButton").valid(); }, 3));
    ASSERT_TRUE(h.tapUi("OrderButton"));
    h.step();
    EXPECT_EQ(h.pref("ordertype"), "random");
    ASSERT_TRUE(waitForPieces(h));
    EXPECT_EQ(pieceNumbers().size(), 3u);
    ASSERT_TRUE(h.runUntil([&] { return h.find("OrderButton").valid(); }, 3));
    EXPECT_EQ(orderButtonShows(), "ui/order_sequence");
    ASSERT_TRUE(h.tapUi("OrderButton"));
    h.step();
    ASSERT_TRUE(waitForPieces(h));
    EXPECT_EQ(pieceNumbers(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

// A stored order the game never writes (a damaged or hand-edited file) is played as random:
// three pieces, one error line per game, and the order button leads to the sequence order.
TEST(PuzzleOrder, AnUnknownStoredOrderPlaysRandomAndTheButtonLeadsToSequence) {
    for (const std::string stored : {"Sequence", "shuffled", "", "random ", "sequence\n"}) {
        SCOPED_TRACE("stored \"" + stored + "\"");
        game::testing::GameHarnessOptions o = puzzleOptions();
        o.prefs = {{"ordertype", stored}};
        GameHarness h(o);
        ASSERT_TRUE(h.startUp());
        ASSERT_TRUE(waitForPieces(h));
        EXPECT_EQ(pieceNumbers().size(), 3u);
        EXPECT_EQ(StaticArrays::ordertype, "random");
        std::vector<std::string> errors = h.errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("unknown number order"), std::string::npos) << errors[0];
        EXPECT_EQ(h.pref("ordertype"), stored);  // left until the child chooses

        ASSERT_TRUE(h.runUntil([&] { return h.find("OrderButton").valid(); }, 3));
        EXPECT_EQ(orderButtonShows(), "ui/order_sequence");
        ASSERT_TRUE(h.tapUi("OrderButton"));
        h.step();
        EXPECT_EQ(h.pref("ordertype"), "sequence");
        ASSERT_TRUE(waitForPieces(h));
        EXPECT_EQ(pieceNumbers(), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(h.errors().size(), 1u);
    }
}

// Each game adds 2 to the ad manager's play counter, which brings an ad from 12 on once
// 40 s have passed: with the time long passed, the fifth game (10) shows none, the sixth does.
TEST(PuzzleAds, EveryGameCountsTwoPlaysTowardsTheNextAd) {
    GameHarness h(puzzleOptions());
    const int adsBefore = h.interstitialsShown();
    ASSERT_TRUE(h.startUp());
    auto replay = [&] { ASSERT_TRUE(tapReplay(h)); };
    for (int game = 2; game <= 4; ++game) replay();
    EXPECT_EQ(loadsOfPuzzle(h), 4);
    h.runUntil([&] { return h.now() > 41; }, 60);
    replay();
    EXPECT_EQ(h.interstitialsShown() - adsBefore, 0) << "the fifth game";
    replay();
    EXPECT_EQ(h.interstitialsShown() - adsBefore, 1) << "the sixth game";
    EXPECT_EQ(loadsOfPuzzle(h), 6);
}

// With no ad manager the games count nothing: once it is back, the next game is only the first
// to count, and no ad is due however many games went before.
TEST(PuzzleAds, WithoutAnAdManagerNoPlayIsCounted) {
    GameHarness h(puzzleOptions());
    const int adsBefore = h.interstitialsShown();
    ASSERT_TRUE(h.startUp());
    auto replay = [&] { ASSERT_TRUE(tapReplay(h)); };
    h.runUntil([&] { return h.now() > 41; }, 60);
    engine::Handle<game::DisplayAds> manager = game::DisplayAds::instance;
    ASSERT_TRUE(manager);
    game::DisplayAds::instance = {};
    for (int game = 2; game <= 7; ++game) replay();
    EXPECT_EQ(loadsOfPuzzle(h), 7);
    EXPECT_TRUE(waitForPieces(h)) << "the games go on";
    game::DisplayAds::instance = manager;
    replay();
    EXPECT_EQ(h.interstitialsShown() - adsBefore, 0);
    EXPECT_TRUE(waitForPieces(h));
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

}  // namespace

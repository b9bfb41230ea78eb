// SPDX-License-Identifier: MIT
// How often a child gets through the parental gate by luck, two models of a child:
//  - a tapper: taps anywhere on the menu's screen, about two a second, for hours of game
//    time split over seeds. The page must never show without both sums' answers typed, and
//    by luck it shows no time at all in a long run;
//  - a guesser: knows the lock, taps it, then taps the pad's keys at random (digits and the
//    back key) until the gate closes or the page shows; again and again. One try in about
//    10,000 gets through: two sums of 100 possible answers each.
// CTest runs a short while of each; the long measurements (the README's figures) set
// NUMBERS_GATE_MONKEY_HOURS and NUMBERS_GATE_GUESSES, and bench/gate_monkey.sh spreads them
// over the cores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/object.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/gate/parental_control_script.h"
#include "support/game_harness.h"
#include "support/monkey_runs.h"
#include "support/gate_driver.h"
#include "game/app/press_shield.h"

namespace {

using game::ParentalControlScript;
using game::testing::GameHarness;

// The menu is driven by time: a coarse step plays the same, and makes the long runs short.
constexpr double kFrame = 0.1;

struct Tally {
    double menuHours = 0;
    double gateOpenHours = 0;
    long taps = 0;
    int openings = 0;
    long keyTaps = 0;
    int firstRight = 0;     // a first sum answered
    int revealed = 0;       // both sums answered: the page shown
    int links = 0;          // store pages opened
    int linksUnearned = 0;  // opened from anywhere but the page: must stay 0
    int revealsUnearned = 0;  // the page shown without both answers typed: must stay 0
};

using game::testing::gateKeyAt;
using game::testing::gateOpen;
using game::testing::gatePageShown;
using game::testing::gateSum;

void tapAtRandom(uint64_t seed, int width, int height, double hours, Tally& t) {
    game::testing::GameHarnessOptions o;
    o.seed = seed;
    o.width = width;
    o.height = height;
    o.frameStep = kFrame;
    GameHarness h(o);
    ASSERT_TRUE(h.startUp());
    engine::Random child(seed * 104729 + 17);
    const double end = h.now() + hours * 3600;
    int sumsRight = 0;  // as the child's key taps typed them, seen from outside
    while (h.now() < end) {
        if (engine::activeSceneName() != "MenuScene") {  // a game button: back to the menu
            h.load("MenuScene");
            h.step();
            sumsRight = 0;
        }
        const bool openBefore = gateOpen(), pageBefore = gatePageShown();
        const std::string answer = openBefore && !pageBefore ? std::to_string(gateSum()) : "";
        const std::string typedBefore = openBefore ? game::testing::menuGate()->answerText->text : "";
        const size_t urlsBefore = h.urls().size();
        const engine::Vec2 at{child.range(0.0f, static_cast<float>(width)), child.range(0.0f, static_cast<float>(height))};
        const double from = h.now();
        h.pressScreen(at);
        const char key = gateKeyAt(h, at);  // as the release is judged
        h.releaseScreen(at);
        h.step(child.range(2, 10));  // the next tap 0.2 to 0.9 s later
        ++t.taps;
        if (openBefore) t.gateOpenHours += (h.now() - from) / 3600;
        if (!openBefore && gateOpen()) ++t.openings, sumsRight = 0;
        if (key) ++t.keyTaps;
        if (key >= '0' && key <= '9' && typedBefore + key == answer && ++sumsRight == 1) ++t.firstRight;
        if (!pageBefore && gatePageShown()) {
            ++t.revealed;
            if (sumsRight < ParentalControlScript::kSumsToAnswer) ++t.revealsUnearned;
        }
        if (h.urls().size() > urlsBefore) {
            ++t.links;
            if (!pageBefore) ++t.linksUnearned;
        }
        if (!gateOpen()) sumsRight = 0;
    }
    t.menuHours += hours;
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

TEST(GateMonkey, RandomTapsNeverOpenThePageWithoutBothAnswers) {
    const double hours = game::testing::monkeyHours("NUMBERS_GATE_MONKEY_HOURS", 0.25);
    Tally t;
    game::testing::splitIntoRuns(hours, game::testing::monkeySeed("NUMBERS_GATE_MONKEY_SEED"), 1,
                                 [&](uint64_t seed, game::testing::MonkeyScreen s, double runHours) {
                                     tapAtRandom(seed, s.w, s.h, runHours, t);
                                     return !HasFatalFailure();
                                 });
    if (HasFatalFailure()) return;
    std::printf("gate monkey: %.2f child-hours of tapping (%.3f with the gate open), %ld taps, %d openings, "
                "%ld key taps, %d first sums right, %d pages shown, %d store links, %d without both sums\n",
                t.menuHours, t.gateOpenHours, t.taps, t.openings, t.keyTaps, t.firstRight, t.revealed, t.links,
                t.linksUnearned + t.revealsUnearned);
    EXPECT_EQ(t.linksUnearned, 0);
    EXPECT_EQ(t.revealsUnearned, 0);
    EXPECT_GT(t.openings, 0) << "the child found the gate's button now and then";
    // A page by luck needs four right keys in a row before any tap beside the card: a long
    // run sees none.
    if (t.menuHours >= 100) {
        EXPECT_EQ(t.revealed, 0);
    }
}

// The guesser: the lock, then random keys until the gate closes or the page shows.
TEST(GateMonkey, AGuesserGetsThroughAboutOnceInTenThousandTries) {
    const char* v = std::getenv("NUMBERS_GATE_GUESSES");
    const long tries = v ? std::atol(v) : 1000;
    const uint64_t seed = game::testing::monkeySeed("NUMBERS_GATE_MONKEY_SEED");
    game::testing::GameHarnessOptions o;
    o.seed = seed;
    o.frameStep = 0.25;  // the menu is driven by time: a coarse step plays the same, faster
    GameHarness h(o);
    ASSERT_TRUE(h.startUp());
    engine::Random child(seed * 7919 + 3);
    long through = 0, firstRight = 0, keys = 0;
    for (long n = 0; n < tries; ++n) {
        h.runFor(game::PressShield::kAfterCloseSeconds + 0.1);  // the moment after a closed gate
        ASSERT_TRUE(h.tapUi("gate_open"));
        h.step();
        ASSERT_TRUE(gateOpen()) << "try " << n;
        const std::string first = game::testing::menuGate()->questionText->text;
        while (gateOpen() && !gatePageShown()) {
            const int k = child.range(0, 11);
            ASSERT_TRUE(h.tapUi(k == 10 ? std::string("gate_key_back") : "gate_key_" + std::to_string(k)));
            h.step();
            ++keys;
        }
        if (gatePageShown()) {
            ++through;
            ASSERT_TRUE(h.tapUi("gate_close"));
            h.step();
        }
        // The first sum was answered when the gate went on to another question (or to the page,
        // which empties it).
        if (game::testing::menuGate()->questionText->text != first) ++firstRight;
    }
    std::printf("gate guesser: %ld tries, %ld key taps, %ld first sums right, %ld through (%.2f per 10,000 tries)\n",
                tries, keys, firstRight, through, through * 10000.0 / static_cast<double>(tries));
    EXPECT_GT(firstRight, 0);
    // One in 100 per sum: a short run sees at most a few first sums right, a long one tells
    // one in 10,000 from one in 2,000.
    if (tries >= 200000) {
        EXPECT_LT(through * 2000.0 / static_cast<double>(tries), 1.0);
    }
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

}  // namespace

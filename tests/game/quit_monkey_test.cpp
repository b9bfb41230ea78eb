// SPDX-License-Identifier: MIT
// How often a child tapping at random leaves the game from the menu: taps anywhere on the
// menu's screen, about two a second, for hours of game time split over seeds and screen
// shapes, and counts the quits (the door, then yes). A tap beside the quit card closes it, so
// the quit dialog rarely lives for a second tap. CTest runs a short while of it; the long
// measurement (the README's figure) sets NUMBERS_QUIT_MONKEY_HOURS, and bench/quit_monkey.sh
// spreads it over the cores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/object.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "support/game_harness.h"
#include "support/monkey_runs.h"

namespace {

using game::testing::GameHarness;

constexpr double kFrame = 1.0 / 30;  // time-driven menu: a coarser step plays the same

struct Tally {
    double hours = 0;
    long taps = 0;
    int openings = 0;        // the quit dialog shown by a tap
    int closed = 0;          // closed again without quitting (a tap beside the card, or no)
    int quits = 0;
    long tapsOnOpen = 0;     // taps that found the dialog open
};

bool dialogOpen() {
    engine::ObjectHandle d = engine::find("QuitDialog");
    return d && d->activeSelf();
}

// Taps until the time is up; a quit starts a new run, as a parent would start the game again.
void tapAtRandom(uint64_t seed, int width, int height, double hours, Tally& t) {
    engine::Random child(seed * 7919 + 3);
    double left = hours * 3600;
    while (left > 0) {
        game::testing::GameHarnessOptions o;
        o.seed = seed++;
        o.width = width;
        o.height = height;
        o.frameStep = kFrame;
        GameHarness h(o);
        ASSERT_TRUE(h.startUp());
        const double start = h.now();
        while (h.now() - start < left && !h.quitRequested()) {
            if (engine::activeSceneName() != "MenuScene") {  // a game button: back to the menu
                h.load("MenuScene");
                h.step();
            }
            const bool openBefore = dialogOpen();
            t.tapsOnOpen += openBefore;
            const engine::Vec2 at{child.range(0.0f, static_cast<float>(width)), child.range(0.0f, static_cast<float>(height))};
            h.pressScreen(at);
            h.releaseScreen(at);
            ++t.taps;
            if (!openBefore && dialogOpen()) ++t.openings;
            if (h.quitRequested()) break;
            if (openBefore && !dialogOpen() && engine::activeSceneName() == "MenuScene") ++t.closed;
            h.step(child.range(2, 26));  // the next tap 0.13 to 0.9 s later
        }
        if (h.quitRequested()) ++t.quits;
        left -= h.now() - start;
        EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    }
    t.hours += hours;
}

TEST(QuitMonkey, RandomTapsRarelyLeaveTheGame) {
    const double hours = game::testing::monkeyHours("NUMBERS_QUIT_MONKEY_HOURS", 0.25);
    Tally t;
    game::testing::splitIntoRuns(hours, game::testing::monkeySeed("NUMBERS_QUIT_MONKEY_SEED"), 100,
                                 [&](uint64_t seed, game::testing::MonkeyScreen s, double runHours) {
                                     tapAtRandom(seed, s.w, s.h, runHours, t);
                                     return !HasFatalFailure();
                                 });
    if (HasFatalFailure()) return;
    std::printf("quit monkey: %.2f child-hours of tapping, %ld taps, %d openings, %d closed, %d quits (%.3f per hour)\n",
                t.hours, t.taps, t.openings, t.closed, t.quits, t.quits / t.hours);
    EXPECT_GT(t.openings, 0) << "the child found the door now and then";
    // The next tap nearly always closes the dialog again: it lives for few taps.
    EXPECT_LT(t.tapsOnOpen, 2L * t.openings);
    if (t.hours >= 50) {
        EXPECT_LT(t.quits / t.hours, 1.0);
    }
}

}  // namespace

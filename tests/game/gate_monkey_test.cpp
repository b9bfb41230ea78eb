// SPDX-License-Identifier: MIT
// How often a child tapping at random gets through the parental gate: taps anywhere on the
// menu's screen, about two a second, for hours of game time split over seeds. A store page
// must never open without both sums answered on their right boards, and by luck less than
// once in ten hours of tapping. CTest runs a short while of it; the long measurement (the
// README's figure) sets NUMBERS_GATE_MONKEY_HOURS, and bench/gate_monkey.sh spreads it over
// the cores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/object.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/gate/parental_control_script.h"
#include "support/game_harness.h"

namespace {

using game::ParentalControlScript;
using game::testing::GameHarness;

constexpr double kFrame = 1.0 / 30;  // time-driven menu: a coarser step plays the same

struct Tally {
    double menuHours = 0;
    double gateOpenHours = 0;
    long taps = 0;
    int openings = 0;
    int firstRight = 0;     // a first sum answered
    int revealed = 0;       // both sums answered: the store buttons shown
    int links = 0;          // store pages opened
    int linksUnearned = 0;  // opened with no right answers before: must stay 0
    int revealsUnearned = 0;
};

// The menu's gate; none while a game's scene is loaded.
ParentalControlScript* gate() {
    engine::ObjectHandle o = engine::find("ParentalGate");
    return o ? o->getComponent<ParentalControlScript>() : nullptr;
}
bool dialogOpen() { return gate() && gate()->parentalControlDialog->activeSelf(); }
bool storeShown() { return dialogOpen() && gate()->guardedButtonObject->activeInHierarchy(); }

int sumOnShow() {
    int a = 0, b = 0;
    if (std::sscanf(gate()->questionText->text.c_str(), "%d  +  %d", &a, &b) != 2) return 0;
    return a + b;
}

// The label of the board whose press area holds the screen point, or "".
std::string boardAt(GameHarness& h, engine::Vec2 at) {
    for (int n = 1; n <= 3; ++n) {
        std::string name = "gate_board_" + std::to_string(n);
        engine::ObjectHandle b = h.find(name);
        if (!b) continue;
        for (engine::ObjectHandle area : {b, b->child(name + "Hit")}) {
            if (!area) continue;
            std::optional<engine::Rect> r = area->require<engine::Image>().screenRect();
            if (r && r->contains(at)) return h.find(name + "_label")->require<engine::Text>().text;
        }
    }
    return "";
}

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
    int rightInARow = 0;  // as the child's taps earned them, seen from outside
    while (h.now() < end) {
        if (engine::activeSceneName() != "MenuScene") {  // a game button: back to the menu
            h.load("MenuScene");
            h.step();
            rightInARow = 0;
        }
        const bool openBefore = dialogOpen(), shownBefore = storeShown();
        const int sumBefore = openBefore ? sumOnShow() : 0;
        const size_t urlsBefore = h.urls().size();
        const engine::Vec2 at{child.range(0.0f, static_cast<float>(width)), child.range(0.0f, static_cast<float>(height))};
        const double from = h.now();
        h.pressScreen(at);
        const std::string board = openBefore && !shownBefore ? boardAt(h, at) : "";
        h.releaseScreen(at);
        h.step(child.range(2, 26));  // the next tap 0.13 to 0.9 s later
        ++t.taps;
        if (openBefore) t.gateOpenHours += (h.now() - from) / 3600;
        if (!openBefore && dialogOpen()) ++t.openings, rightInARow = 0;
        if (!board.empty()) {
            if (board == std::to_string(sumBefore)) {
                ++rightInARow;
                if (rightInARow == 1) ++t.firstRight;
            } else {
                rightInARow = 0;
            }
        }
        if (!shownBefore && storeShown()) {
            ++t.revealed;
            if (rightInARow < ParentalControlScript::kSumsToAnswer) ++t.revealsUnearned;
        }
        if (h.urls().size() > urlsBefore) {
            ++t.links;
            if (!shownBefore) ++t.linksUnearned;
            rightInARow = 0;
        }
        if (!dialogOpen()) rightInARow = 0;
    }
    t.menuHours += hours;
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

double hoursFromEnvironment(double fallback) {
    const char* v = std::getenv("NUMBERS_GATE_MONKEY_HOURS");
    return v ? std::atof(v) : fallback;
}

TEST(GateMonkey, RandomTapsOpenNoStoreWithoutBothSumsAndRarelyByLuck) {
    const double hours = hoursFromEnvironment(0.25);
    const char* firstSeed = std::getenv("NUMBERS_GATE_MONKEY_SEED");
    uint64_t seed = firstSeed ? std::strtoull(firstSeed, nullptr, 10) : 1;
    struct Screen {
        int w, h;
    };
    const Screen screens[] = {{1280, 800}, {800, 480}, {2340, 1080}, {1024, 768}};
    Tally t;
    // Split into runs of at most half an hour, over the screens in turn, each with its seed.
    const int runs = std::max(4, static_cast<int>(hours / 0.5 + 0.999));
    for (int r = 0; r < runs; ++r) {
        const Screen& s = screens[r % 4];
        tapAtRandom(seed + static_cast<uint64_t>(r), s.w, s.h, hours / runs, t);
        if (HasFatalFailure()) return;
    }
    std::printf("gate monkey: %.2f child-hours of tapping (%.3f with the gate open), %ld taps, %d openings, "
                "%d first sums right, %d store buttons shown, %d store links (%.3f per 10 hours), "
                "%d without both sums\n",
                t.menuHours, t.gateOpenHours, t.taps, t.openings, t.firstRight, t.revealed, t.links,
                t.links * 10.0 / t.menuHours, t.linksUnearned + t.revealsUnearned);
    EXPECT_EQ(t.linksUnearned, 0);
    EXPECT_EQ(t.revealsUnearned, 0);
    EXPECT_GT(t.openings, 0) << "the child found the gate's button now and then";
    // A short run sees a link only by rare chance; a long one (the rate is about one in 60
    // hours) tells the rate apart from once in ten hours.
    if (t.menuHours >= 100) {
        EXPECT_LT(t.links * 10.0 / t.menuHours, 1.0);
    }
}

}  // namespace

// SPDX-License-Identifier: MIT
// A child let loose on the game: random taps and drags all over the screen, with the
// back key now and then, through every scene it reaches (a quit only raises the quit
// flag here, so the run goes on). Nothing may raise an error and
// the saved number order must stay one of its two values.
#include <gtest/gtest.h>

#include "engine/random.h"
#include "engine/scene.h"
#include "support/game_harness.h"

namespace {

void playWildly(uint64_t seed, int width, int height) {
    game::testing::GameHarness h({seed, width, height});
    ASSERT_TRUE(h.startUp());
    engine::Random child(seed * 7919);
    std::vector<std::string> visited;
    for (int action = 0; action < 400; ++action) {
        engine::Vec2 at{child.range(0.0f, static_cast<float>(width)), child.range(0.0f, static_cast<float>(height))};
        int what = child.range(0, 20);
        if (what < 12) {
            h.pressScreen(at);
            h.releaseScreen(at);
        } else if (what < 19) {
            engine::Vec2 to{child.range(0.0f, static_cast<float>(width)), child.range(0.0f, static_cast<float>(height))};
            h.pressScreen(at);
            for (int k = 1; k <= 8; ++k) h.moveScreen(at + (to - at) * (static_cast<float>(k) / 8));
            h.releaseScreen(to);
        } else {
            h.back();
        }
        h.step(child.range(1, 30));
        std::string scene = engine::activeSceneName();
        if (visited.empty() || visited.back() != scene) visited.push_back(scene);
    }
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    std::string order = h.pref("ordertype", "random");
    EXPECT_TRUE(order == "random" || order == "sequence") << order;
    EXPECT_GE(visited.size(), 3u) << "the child went from the menu into a game and back";
}

}  // namespace

TEST(Monkey, RandomTapsAndDragsRaiseNoErrors) {
    struct Screen { int w, h; };
    uint64_t seed = 1;
    for (Screen s : {Screen{1280, 800}, Screen{800, 480}, Screen{1024, 768}, Screen{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        playWildly(seed++, s.w, s.h);
    }
}

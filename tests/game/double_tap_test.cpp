// SPDX-License-Identifier: MIT
// A button that loads a scene acts once: the second tap of a double tap, in the same frame,
// the next one or a fifth of a second later, lands on the scene the first one loaded and does
// nothing; a deliberate tap once the new scene has settled loads again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/scenes/games.h"
#include "game/sorting/shelf_controller.h"
#include "support/game_harness.h"

namespace {

using game::testing::GameHarness;

int loadsOf(const GameHarness& h, const std::string& scene) {
    int n = 0;
    for (const std::string& s : h.scenesLoaded()) n += s == scene;
    return n;
}

struct DoubleTap {
    const char* scene;   // where the taps start, and what they load
    const char* button;  // tapped twice
    double gap;          // seconds between the two taps
};

TEST(DoubleTap, ALoadingButtonActsOnceUntilTheNewSceneHasSettled) {
    const DoubleTap cases[] = {
        {"ShelfScene", "ReplayButton", 0},
        {"ShelfScene", "ReplayButton", 1.0 / 60},
        {"ShelfScene", "ReplayButton", 0.2},
        {"PopScene", "ReplayButton", 1.0 / 60},
    };
    for (const DoubleTap& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.button + " " + std::to_string(c.gap));
        game::testing::GameHarnessOptions o;
        o.firstScene = c.scene;
        GameHarness h(o);
        ASSERT_TRUE(h.startUp());
        h.runFor(1.5);  // buttons faded in
        const int before = loadsOf(h, c.scene);
        const int games = game::ShelfController::gameCount;
        ASSERT_TRUE(h.tapUi(c.button));
        if (c.gap > 0) {
            h.step();
            h.runFor(c.gap - 1.0 / 60);
        }
        // The second tap lands where the button is now: the old scene's (same frame) or the
        // new one's.
        ASSERT_TRUE(h.tapUi(c.button));
        h.runFor(0.3);
        EXPECT_EQ(loadsOf(h, c.scene), before + 1) << "one load";
        if (std::string(c.scene) == "ShelfScene") {
            EXPECT_EQ(game::ShelfController::gameCount, games + 1);
        }
        int clicksHeard = 0;
        for (const auto& s : h.sounds()) clicksHeard += s.clip == "sfx/click";
        EXPECT_EQ(clicksHeard, 1) << "one click: the ignored tap makes none";

        // A tap after the new scene has settled is the child's next wish.
        h.settle();
        ASSERT_TRUE(h.tapUi(c.button));
        h.step(2);
        EXPECT_EQ(loadsOf(h, c.scene), before + 2);
        EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    }
}

// Every game's home button stands where the menu's door stands: the second tap of a double
// tap on Home lands on the door of the menu the first tap loaded, and opens nothing there.
TEST(DoubleTap, HomeTwiceOpensNoQuitDialog) {
    const DoubleTap cases[] = {
        {"MapShadows", "HomeButton", 1.0 / 60}, {"CountScene", "HomeButton", 0.2},
        {"ShelfScene", "HomeButton", 1.0 / 60}, {"PopScene", "HomeButton", 0.3},
    };
    for (const DoubleTap& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.gap));
        game::testing::GameHarnessOptions o;
        game::testing::GameHarness h(o);
        ASSERT_TRUE(h.startUp());
        h.settle();
        // Into the game by its menu button, as a child comes there.
        const std::string button = std::string(game::gameNamed(c.scene).menuButton);
        ASSERT_TRUE(h.tapUi(button));
        ASSERT_TRUE(h.runUntil([&] { return engine::activeSceneName() == c.scene; }, 2));
        h.runFor(2.5);  // the puzzle shows its corner buttons after a second or two
        engine::ObjectHandle home = h.find(c.button);
        ASSERT_TRUE(home.valid());
        const engine::Rect r = *home->require<engine::Image>().screenRect();
        const engine::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
        h.pressScreen(at);
        h.releaseScreen(at);
        h.step();
        h.runFor(c.gap - 1.0 / 60);
        ASSERT_EQ(engine::activeSceneName(), "MenuScene");
        const engine::Rect door = *h.find("QuitButton")->require<engine::Image>().screenRect();
        ASSERT_TRUE(door.contains(at)) << "the second tap lands on the door";
        h.pressScreen(at);
        h.releaseScreen(at);
        h.runFor(0.5);
        EXPECT_FALSE(h.find("QuitDialog").valid()) << "no dialog";
        // A deliberate tap a moment later opens it.
        ASSERT_TRUE(h.tapUi("QuitButton"));
        EXPECT_TRUE(h.find("QuitDialog").valid());
        EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    }
}

}  // namespace

// SPDX-License-Identifier: MIT
// A picture button answers a finger at once: it squashes while held and bounces back when let
// go, and a press that lands on its rim still counts when released there, squashed or not.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/app/recipes.h"
#include "support/game_harness.h"

namespace {

using game::testing::GameHarness;

// A scene of one 200 x 200 button that counts its taps into taps.
game::testing::GameHarnessOptions withButton(std::shared_ptr<int> taps) {
    game::testing::GameHarnessOptions o;
    o.scenes = {{"Buttons",
                 [taps] {
                     game::recipes::mainCamera();
                     engine::ObjectHandle ui = game::recipes::canvas("Canvas");
                     game::recipes::pictureButton(ui, "Button", "ui/btn_home", {{0.5f, 0.5f}, {0, 0}, {200, 200}},
                                                  [taps] { ++*taps; });
                 },
                 {},
                 {}}};
    return o;
}

engine::Rect buttonRect() { return *engine::find("Button")->require<engine::Image>().screenRect(); }

TEST(ButtonPress, SquashesWhileHeldAndBouncesBackWhenLetGo) {
    auto taps = std::make_shared<int>(0);
    GameHarness h(withButton(taps));
    h.load("Buttons");
    h.step();
    engine::ObjectHandle button = engine::find("Button");
    engine::Rect r = buttonRect();
    h.pressScreen(r.center());
    h.runFor(0.2);
    engine::Vec3 held = button->localScale();
    EXPECT_LT(held.y, 0.95f) << "lower while held";
    EXPECT_GT(held.x, 1.0f) << "and wider";
    EXPECT_EQ(*taps, 0);
    h.releaseScreen(r.center());
    h.step();
    EXPECT_EQ(*taps, 1);
    bool overshot = false;
    for (int i = 0; i < 60; ++i) {
        h.step();
        overshot = overshot || button->localScale().y > 1.01f;
    }
    EXPECT_TRUE(overshot) << "it bounces";
    EXPECT_NEAR(button->localScale().x, 1, 1e-4);
    EXPECT_NEAR(button->localScale().y, 1, 1e-4);
    EXPECT_TRUE(h.errors().empty());
}

TEST(ButtonPress, APressOnTheRimCountsThoughTheButtonSquashedUnderIt) {
    auto taps = std::make_shared<int>(0);
    GameHarness h(withButton(taps));
    h.load("Buttons");
    h.step();
    engine::Rect r = buttonRect();
    // Just inside the top and the bottom edge: the squashed button no longer reaches there.
    for (engine::Vec2 p : {engine::Vec2{r.center().x, r.y + r.h - 2}, engine::Vec2{r.center().x, r.y + 2}}) {
        int before = *taps;
        h.pressScreen(p);
        h.runFor(0.3);
        ASSERT_FALSE(buttonRect().contains(p)) << "the squash moved the edge past the finger";
        h.releaseScreen(p);
        h.step();
        EXPECT_EQ(*taps, before + 1);
        h.runFor(1);
    }
    EXPECT_TRUE(h.errors().empty());
}

// Wherever the scene takes the button's size, a press comes back to where the scene has it
// rest: the end of a grow-in or a shrink that was running at the press, or a size set later.
TEST(ButtonPress, BouncesBackToTheSizeTheSceneGivesItAtRest) {
    struct Case {
        const char* name;
        std::function<void(engine::ObjectHandle)> scene;  // what the scene does before the press
        engine::Vec3 rest;
    };
    const Case cases[] = {
        {"pressed while it grows in",
         [](engine::ObjectHandle b) { engine::tween::scaleFrom(b, {0.1f, 0.1f, 0.1f}, {0.5}); }, {1, 1, 1}},
        {"pressed while it shrinks to half",
         [](engine::ObjectHandle b) { engine::tween::scaleTo(b, {0.5f, 0.5f, 1}, {0.5}); }, {0.5f, 0.5f, 1}},
        {"pressed after the scene made it larger",
         [](engine::ObjectHandle b) { b->setLocalScale({1.5f, 1.5f, 1}); }, {1.5f, 1.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto taps = std::make_shared<int>(0);
        GameHarness h(withButton(taps));
        h.load("Buttons");
        h.step();
        engine::ObjectHandle button = engine::find("Button");
        c.scene(button);
        h.step(6);  // a tenth of a second into the scene's tween
        engine::Vec2 at = buttonRect().center();
        h.pressScreen(at);
        h.step(3);
        h.releaseScreen(at);
        h.runFor(1.5);
        EXPECT_LT((button->localScale() - c.rest).length(), 1e-4f);
        EXPECT_EQ(*taps, 1);
    }
}

}  // namespace

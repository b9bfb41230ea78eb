// SPDX-License-Identifier: MIT
// A press shows in the frame that read it: the picture under the finger changes (a button
// squashes, a puzzle piece lifts) in the very frame drawn after the press came in, not one
// frame later, even when the release came in with it (a quick tap, an X click), and before
// the scene that the tap asks for is built.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/draw.h"
#include "engine/testing/inspect.h"
#include "puzzle_game.h"
#include "support/game_harness.h"

namespace {

using engine::DrawItem;
using engine::DrawList;
using engine::Vec2;
using game::testing::GameHarness;

// The front-most visible item of a frame under a point (bottom-left screen pixels): the UI
// above the world, later items above earlier ones.
std::optional<DrawItem> pictureUnder(const DrawList& frame, Vec2 screen) {
    const Vec2 p{screen.x, static_cast<float>(frame.height) - screen.y};
    for (const auto* layer : {&frame.ui, &frame.world})
        for (auto it = layer->rbegin(); it != layer->rend(); ++it)
            if (it->kind == engine::DrawKind::Sprite && it->color.a > 0 && it->dest.contains(p)) return *it;
    return std::nullopt;
}

struct Case {
    const char* what;
    std::function<void(GameHarness&)> reach;   // brings the game to where the press lands
    std::function<Vec2(GameHarness&)> where;   // the press, in bottom-left screen pixels
    bool grows;  // the picture grows (a lift), or gets lower (a squash, its picture keeping its shape)
    bool withRelease = false;  // the release is read in the same frame as the press
};

TEST(PressFrame, WhatAPressDoesIsInTheFrameThatReadIt) {
    const Case cases[] = {
        {"a menu button squashes",
         [](GameHarness& h) { ASSERT_TRUE(h.startUp()); h.runFor(4); },
         [](GameHarness&) { return *engine::testing::uiElementCenter("PuzzleButton"); }, false},
        {"a puzzle piece lifts",
         [](GameHarness& h) {
             ASSERT_TRUE(h.startUp());
             ASSERT_TRUE(puzzle_test::waitForPieces(h));
         },
         [](GameHarness& h) {
             return h.toScreen(puzzle_test::piece(puzzle_test::pieceNumbers().front())->position().xy());
         },
         true},
        {"a menu button tapped with press and release in one frame squashes before its game loads",
         [](GameHarness& h) { ASSERT_TRUE(h.startUp()); h.runFor(4); },
         [](GameHarness&) { return *engine::testing::uiElementCenter("PuzzleButton"); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::testing::GameHarnessOptions o;
        if (c.grows) o.firstScene = "MapShadows";
        GameHarness h(o);
        c.reach(h);
        const Vec2 at = c.where(h);
        const std::optional<DrawItem> before = pictureUnder(h.backend().lastFrame(), at);
        ASSERT_TRUE(before);
        const size_t scenesBefore = h.scenesLoaded().size();
        if (c.withRelease) {
            h.backend().push({engine::InputEvent::Type::PointerDown, at, 0});
            h.backend().push({engine::InputEvent::Type::PointerUp, at, 0});
            h.step();
            EXPECT_EQ(h.scenesLoaded().size(), scenesBefore) << "the frame that read the tap is drawn first";
        } else {
            h.pressScreen(at);  // gives the press and runs the one frame that reads it
        }
        const std::optional<DrawItem> shown = pictureUnder(h.backend().lastFrame(), at);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->texture, before->texture) << "the same picture is under the finger";
        if (c.grows) {
            EXPECT_GT(shown->dest.w, before->dest.w);
            EXPECT_GT(shown->dest.h, before->dest.h);
        } else {
            EXPECT_LT(shown->dest.h, before->dest.h) << "lower";
        }
        if (c.withRelease) {
            h.step();
            EXPECT_EQ(h.scenesLoaded().size(), scenesBefore + 1) << "and the tap's game comes next";
        }
        EXPECT_TRUE(h.errors().empty());
    }
}

}  // namespace

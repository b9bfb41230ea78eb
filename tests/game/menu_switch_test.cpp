// SPDX-License-Identifier: MIT
// A game button tapped on the menu, its pictures decoded on the workers from the press: the
// game comes in the pass after the tap's, its first picture whole.
#include <gtest/gtest.h>

#include <string>

#include "engine/draw.h"
#include "engine/scene.h"
#include "engine/testing/inspect.h"
#include "game/scenes/games.h"
#include "support/game_harness.h"

namespace {

using game::testing::GameHarness;

// Pictures drawn in the last frame without their pixels (a sprite not decoded in time).
int picturesWithoutPixels(GameHarness& h) {
    int n = 0;
    const engine::DrawList& frame = h.backend().lastFrame();
    for (const auto* layer : {&frame.world, &frame.ui})
        for (const engine::DrawItem& item : *layer)
            if (item.kind == engine::DrawKind::Sprite && item.texture == 0) ++n;
    return n;
}

TEST(MenuSwitch, AGameTappedWhileItsPicturesDecodeShowsWholeInTheNextPass) {
    for (bool threaded : {true, false}) {
        for (const game::GameEntry& g : game::games()) {
            SCOPED_TRACE(std::string(g.scene) + (threaded ? " on workers" : " on the main thread"));
            game::testing::GameHarnessOptions o;
            o.threadedLoading = threaded;
            GameHarness h(o);
            ASSERT_TRUE(h.startUp());
            h.runFor(4);
            const engine::Vec2 at = *engine::testing::uiElementCenter(g.menuButton);
            // Press and release in one pass, as a quick tap arrives: the press starts the
            // decoding, the release asks for the load, the next pass switches.
            h.backend().push({engine::InputEvent::Type::PointerDown, at, 0});
            h.backend().push({engine::InputEvent::Type::PointerUp, at, 0});
            h.step();
            h.step();
            EXPECT_EQ(engine::activeSceneName(), g.scene);
            EXPECT_EQ(picturesWithoutPixels(h), 0) << "the first picture is whole";
            h.runFor(1);
            EXPECT_EQ(picturesWithoutPixels(h), 0);
            EXPECT_TRUE(h.errors().empty());
        }
    }
}

}  // namespace

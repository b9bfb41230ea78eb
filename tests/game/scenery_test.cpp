// SPDX-License-Identifier: MIT
// The round things of a landscape stay round on every screen shape: the background stretches
// to the view, the sun, clouds and trees keep their proportions and stand where the scene put
// them relative to the view as the screen fitting left it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera.h"
#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "game/app/scene_names.h"
#include "game/puzzle/puzzle_scene.h"
#include "game/presentation/view_anchor.h"
#include "support/game_harness.h"

namespace {

TEST(Scenery, RoundThingsKeepTheirProportionsAndTheirPlaceInTheFittedView) {
    const std::pair<int, int> shapes[] = {{800, 480}, {1024, 768}, {1280, 800}, {2340, 1080}};
    for (const char* scene : {game::kMenuScene, game::scenes::kPuzzleScene}) {
        for (auto [w, h] : shapes) {
            SCOPED_TRACE(std::string(scene) + " " + std::to_string(w) + "x" + std::to_string(h));
            game::testing::GameHarnessOptions o;
            o.width = w;
            o.height = h;
            o.firstScene = scene;
            game::testing::GameHarness harness(o);
            ASSERT_TRUE(harness.startUp());
            harness.step();
            engine::Camera* cam = engine::Camera::main();
            ASSERT_TRUE(cam);
            engine::ObjectHandle scenery = engine::find("Scenery");
            ASSERT_TRUE(scenery);
            ASSERT_FALSE(scenery->children().empty());
            bool sun = false;
            for (const engine::ObjectHandle& prop : scenery->children()) {
                engine::Vec3 s = prop->lossyScale();
                EXPECT_FLOAT_EQ(s.x, s.y) << prop->name() << " is not stretched";
                const auto& anchor = prop->require<game::ViewAnchor>();
                engine::Vec3 want = cam->viewportToWorldPoint({anchor.viewport.x, anchor.viewport.y, 0});
                EXPECT_NEAR(prop->position().x, want.x + anchor.offset.x, 1e-3) << prop->name();
                EXPECT_NEAR(prop->position().y, want.y + anchor.offset.y, 1e-3) << prop->name();
                // Its centre is on screen: nothing is placed by the view of another shape.
                engine::Vec3 v = cam->worldToViewportPoint(prop->position());
                EXPECT_TRUE(v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1) << prop->name();
                sun = sun || prop->require<engine::SpriteRenderer>().sprite.name().rfind("bg/sun", 0) == 0;
            }
            EXPECT_TRUE(sun);
            // The background itself still covers the view exactly.
            engine::Rect bg = engine::find("Background")->require<engine::SpriteRenderer>().bounds();
            engine::Vec3 low = cam->viewportToWorldPoint({0, 0, 0}), high = cam->viewportToWorldPoint({1, 1, 0});
            EXPECT_NEAR(bg.x, low.x, 1e-3);
            EXPECT_NEAR(bg.x + bg.w, high.x, 1e-3);
            EXPECT_NEAR(bg.y, low.y, 1e-3);
            EXPECT_NEAR(bg.y + bg.h, high.y, 1e-3);
            EXPECT_TRUE(harness.errors().empty());
        }
    }
}

}  // namespace

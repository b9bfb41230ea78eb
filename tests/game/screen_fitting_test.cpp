// SPDX-License-Identifier: MIT
// Fitting the camera and the background to the screen, once per run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/testing/harness.h"
#include "engine/world.h"
#include "game/app/static_arrays.h"
#include "game/presentation/screen_fitting.h"
#include "game/scenes/build_list.h"
#include "game/app/recipes.h"

namespace {

using game::StaticArrays;

// bg/menu is 2000 x 1000 pixels: a 20 x 10 world-unit sprite at 100 pixels a unit.
constexpr const char* kBackground = "bg/menu";

// Builds the harness setup shared by the tests here. The order of the scenes matters: boot(0)
// starts the first one, and later ones are loaded by name.
engine::testing::HarnessOptions screen(int width, int height, std::vector<engine::SceneDef> scenes) {
    engine::testing::HarnessOptions o;
    o.width = width;
    o.height = height;
    o.assetRoot = NUMBERS_ASSETS;
    // The measures live in statics that outlast a scene load, so tests and looped cases count on
    // this reset to begin with zeros. Without it the second screen shape would be fitted with the
    // first one's ratio.
    o.resetStatics = game::resetStatics;
    o.scenes = std::move(scenes);
    return o;
}

// The half-height is captured by value because the closure runs when the scene is loaded, after
// this function has returned. The camera is created first, as an argument to the background's
// recipe.
engine::SceneDef fittedScene(const std::string& name, float halfHeight) {
    return {name,
            [halfHeight] { game::recipes::fittedBackground(kBackground, game::recipes::mainCamera(halfHeight)); },
            {},
            {}};
}

// Reads the live main camera, so it can't be used in the scenes built without one.
float halfHeight() { return engine::Camera::main()->orthographicSize; }
engine::Vec3 backgroundScale() { return engine::find("Background")->localScale(); }

TEST(CameraResize, FitsTheViewToTheScreenRatio) {
    struct Case {
        int width, height;
        float aspect, halfHeight;  // from 5: times about 1.10 at 16:10, unchanged above 1.6
        float scaleX, scaleY;      // of the 20 x 10 background: it covers 2h * aspect by 2h
        float leftX;               // 2 - h * aspect
    };
    // The first row traced: a half-height of 5.498 gives a view 10.996 high and 10.996 * 1.6 =
    // 17.594 wide. Over the 20 x 10 sprite that is a scale of 0.8797 by 1.0996, and the left edge
    // is 2 - 8.797 = -6.797.
    const Case cases[] = {
        {1280, 800, 1.6f, 5.498f, 0.8797f, 1.0996f, -6.797f},  // exactly 1.6 is adjusted
        {800, 480, 800.0f / 480, 5, 0.8333f, 1, -6.333f},      // 5:3 keeps the scene's camera
        {1920, 1080, 1920.0f / 1080, 5, 0.8889f, 1, -6.889f},
        {1024, 768, 1024.0f / 768, 6.497f, 0.8662f, 1.2993f, -6.662f},  // 4:3
        {1000, 800, 1.25f, 6.809f, 0.8511f, 1.3618f, -6.511f},
    };
    for (const Case& c : cases) {
        // Each shape needs a run of its own, since a ratio already stored would be kept for the
        // next scene.
        engine::testing::Harness h(screen(c.width, c.height, {fittedScene("Fit", 5)}));
        h.boot(0);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_FLOAT_EQ(StaticArrays::aspect, c.aspect);
        EXPECT_NEAR(halfHeight(), c.halfHeight, 1e-3);
        engine::Vec3 s = backgroundScale();
        EXPECT_NEAR(s.x, c.scaleX, 1e-3);
        EXPECT_NEAR(s.y, c.scaleY, 1e-3);
        // The fill works in the plane and leaves depth alone.
        EXPECT_EQ(s.z, 1);
        EXPECT_NEAR(StaticArrays::leftX, c.leftX, 1e-3);
    }
}

TEST(CameraResize, MeasuresAreTakenOncePerRun) {
    engine::testing::Harness h(screen(1280, 800, {fittedScene("First", 5), fittedScene("Second", 3)}));
    h.boot(0);
    float leftX = StaticArrays::leftX;
    // As if the screen had turned since: the stored ratio is what the next scene uses.
    StaticArrays::aspect = 1.25f;
    h.load("Second");
    EXPECT_FLOAT_EQ(StaticArrays::aspect, 1.25f);
    // 1.36175 is the factor for the stored 1.25, giving about 4.085. The real screen is still 1.6,
    // whose factor of 1.0996 would give about 3.299.
    EXPECT_NEAR(halfHeight(), 3 * 1.36175f, 1e-3);
    EXPECT_NEAR(backgroundScale().x * 20, 2 * 3 * 1.36175f * 1.25f, 2e-3);
    // The edge still belongs to the first scene, about -6.797. Taken anew it would be 2 - 4.085 *
    // 1.25, about -3.107.
    EXPECT_EQ(StaticArrays::leftX, leftX);
}

TEST(CameraResize, MeasuresOfExactlyZeroAreComputedAgain) {
    // 2:1 leaves the camera alone; a half-height of 1 makes the half-width exactly 2.
    engine::testing::Harness h(screen(1600, 800, {fittedScene("First", 1), fittedScene("Second", 5)}));
    h.boot(0);
    // Here 2 - 1 * 2 is a genuine result that happens to equal the value meaning not taken yet.
    EXPECT_EQ(StaticArrays::leftX, 0);
    // A ratio of 0 reads as not taken yet, like the left edge.
    StaticArrays::aspect = 0;
    h.load("Second");
    EXPECT_FLOAT_EQ(StaticArrays::aspect, 2);
    // The second scene gives 2 - 10 = -8. A zero treated as a finished measure would have stayed.
    EXPECT_FLOAT_EQ(StaticArrays::leftX, 2 - 5 * 2.0f);
}

TEST(ScreenFitting, WithoutAMainCameraOnlyTheStepsThatNeedItFail) {
    struct Case {
        const char* name;
        int width;
        bool camera;  // CameraResize, else BackgroundResize
        bool sprite;  // the background has a sprite renderer
        bool fails;
    };
    // A width of 1280 over 800 is exactly 1.6, which is still adjusted and so needs the camera
    // even with no sprite. A width of 1600 gives 2, which skips the adjustment and leaves the fill
    // as the one step that can fail.
    const Case cases[] = {
        {"narrow screen: the camera adjustment", 1280, true, false, true},
        {"wide screen, no sprite: nothing needs the camera", 1600, true, false, false},
        {"wide screen: the fill", 1600, true, true, true},
        {"background: the fill", 1600, false, true, true},
        {"background without a sprite", 1600, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case is copied into the closure, which the scene definition keeps and runs at boot.
        engine::SceneDef scene{"NoCamera", [c] {
                                   engine::ObjectHandle bg = engine::createObject("Background");
                                   // The renderer goes on before the fitting component, so the
                                   // background is complete by the time it is fitted.
                                   if (c.sprite)
                                       bg->addComponent<engine::SpriteRenderer>().sprite =
                                           engine::Sprite::load(kBackground);
                                   if (c.camera)
                                       engine::createObject("Fitter")->addComponent<game::CameraResize>().background =
                                           bg;
                                   else
                                       bg->addComponent<game::BackgroundResize>();
                               }, {}, {}};
        engine::testing::Harness h(screen(c.width, 800, {scene}));
        h.boot(0);
        // The ratio is the first step and is taken all the same.
        EXPECT_FLOAT_EQ(StaticArrays::aspect, static_cast<float>(c.width) / 800);
        EXPECT_EQ(!h.errors().empty(), c.fails);
        // The left edge stays at zero in the failing cases and in the ones that pass without an
        // error.
        EXPECT_EQ(StaticArrays::leftX, 0);
        EXPECT_EQ(backgroundScale(), engine::Vec3::one());
    }
}

// The ratio is stored by the first scene but the left edge isn't, so the two measures can be taken
// in different scenes of one run.
TEST(CameraResize, BackgroundWithoutASpriteIsLeftAndLeavesTheLeftEdge) {
    engine::SceneDef bare{"Bare", [] {
                              auto cam = game::recipes::mainCamera(5);
                              engine::ObjectHandle bg = engine::createObject("Background");
                              cam->gameObject().addComponent<game::CameraResize>().background = bg;
                          }, {}, {}};
    engine::testing::Harness h(screen(1280, 800, {bare, fittedScene("Second", 5)}));
    h.boot(0);
    EXPECT_FLOAT_EQ(StaticArrays::aspect, 1.6f);
    EXPECT_EQ(backgroundScale(), engine::Vec3::one());
    EXPECT_EQ(StaticArrays::leftX, 0);
    h.load("Second");
    // The second scene supplies the edge, 2 - 8.797 = -6.797. The tolerance is wider because the
    // rounded factor 1.0996 is multiplied by 8.
    EXPECT_NEAR(StaticArrays::leftX, 2 - 5 * 1.0996f * 1.6f, 2e-3);
}

TEST(BackgroundResize, FillsTheViewAsItIsWhenCreated) {
    // Woken before the camera (and its CameraResize), it fits the unadjusted view of
    // half-height 5.
    engine::SceneDef scene{"Both", [] {
                               // Creation order is the point of this scene: made after the fitted
                               // camera, this background would be scaled to 1.2993 in height
                               // instead of 1. The new name lets find tell it from the other
                               // background.
                               game::recipes::stretchedBackground(kBackground)->setName("Early");
                               auto cam = game::recipes::mainCamera(5);
                               game::recipes::fittedBackground(kBackground, cam);
                           }, {}, {}};
    engine::testing::Harness h(screen(1024, 768, {scene, fittedScene("Unused", 5)}));
    h.boot(0);
    float a = 1024.0f / 768;
    engine::Vec3 early = engine::find("Early")->localScale();
    // At 4:3 the unadjusted view is 13.333 by 10, so the early scale is about 0.6667 by 1.
    EXPECT_NEAR(early.x * 20, 2 * 5 * a, 1e-3);
    EXPECT_NEAR(early.y * 10, 2 * 5, 1e-3);
    // The other background follows the adjusted camera, 2 * 6.4967 = 12.993 high, so the two
    // differ within one scene.
    EXPECT_NEAR(backgroundScale().y * 10, 2 * 6.4967f, 2e-3);
}

}  // namespace

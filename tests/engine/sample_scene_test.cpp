// SPDX-License-Identifier: MIT
// A small scene where a press, a routine and a tween work together: a balloon that, when
// tapped, waits, swells and is removed.
#include <gtest/gtest.h>

#include "engine/app.h"
#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/testing/harness.h"
#include "engine/tween.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Kept by the test so the moments can be read after the balloon is gone; -1 means not reached.
struct Times {
    double pressedAt = -1, swollenAt = -1;
};

// Writes to times, which outlive the balloon.
struct Balloon : Behaviour<Balloon> {
    Times* times = nullptr;
    void onMouseDown() override {
        times->pressedAt = timeNow();
        startRoutine(swell());
    }
    // The tween starts only when the wait is over, so swelling ends about 0.5 + 0.5 = 1 s after
    // the press.
    Routine swell() {
        co_await wait(0.5);
        TweenOptions grow;
        grow.duration = 0.5;
        grow.ease = Ease::CubicOut;
        Times* t = times;
        ObjectHandle self = object();
        // Captures copies of the pointer and the handle, not this, so the callback does not reach
        // through the component.
        grow.onComplete = [t, self] {
            t->swollenAt = timeNow();
            destroy(self);
        };
        tween::scaleTo(object(), {2, 2, 2}, grow);
    }
};

// The scene keeps the pointer, so times must outlive the harness that runs it.
engine::testing::HarnessOptions balloonScene(Times* times) {
    engine::testing::HarnessOptions o;
    o.scenes.push_back({"Sky", [times] {
                            createObject("Main Camera")->addComponent<Camera>().orthographicSize = 5;
                            ObjectHandle b = createObject("Balloon");
                            b->setPosition({3, 1, 0});
                            b->addComponent<CircleCollider2D>().radius = 0.5f;
                            b->addComponent<Balloon>().times = times;
                        }, {}, {}});
    return o;
}

}  // namespace

TEST(SampleScene, ATapStartsARoutineWhoseTweenSwellsTheBalloonAndRemovesIt) {
    Times b;
    engine::testing::Harness h(balloonScene(&b));
    h.boot();
    ObjectHandle balloon = h.find("Balloon");

    h.tap({0, 0});  // empty sky
    EXPECT_LT(b.pressedAt, 0);

    // Off centre by (0.3, 0.2), a distance of about 0.36, which is inside the radius of 0.5.
    h.tap({3.3f, 1.2f});
    ASSERT_GE(b.pressedAt, 0);
    h.runFor(0.45);
    EXPECT_EQ(balloon->localScale(), Vec3::one()) << "the routine is still waiting";
    // About 0.75 s after the press, halfway through the tween. CubicOut gives 1 - 0.5^3 = 0.875
    // there, a scale near 1.875, so the bounds are loose on purpose.
    h.runFor(0.3);
    float mid = balloon->localScale().x;
    EXPECT_GT(mid, 1.0f);
    EXPECT_LT(mid, 2.0f);
    h.runFor(0.5);
    EXPECT_FALSE(balloon.valid());
    // The wait and the tween can each end up to a frame late, hence two frames of tolerance.
    EXPECT_NEAR(b.swollenAt - b.pressedAt, 1.0, 2.0 / 60);
    EXPECT_TRUE(h.errors().empty());
}

TEST(SampleScene, TheSameScriptedRunEndsTheSameWay) {
    // Each run builds its own harness and times, so nothing carries over between runs.
    auto run = [] {
        Times times;
        engine::testing::Harness h(balloonScene(&times));
        h.boot();
        h.drag({-4, -4}, {3, 1}, 0.25);  // a press elsewhere that ends on the balloon does nothing
        bool afterDrag = h.find("Balloon").valid();
        h.tap({3, 1});
        h.runFor(2);
        return std::make_pair(afterDrag, h.find("Balloon").valid());
    };
    // The balloon survives the drag, then the tap removes it well within the two seconds.
    EXPECT_EQ(run(), std::make_pair(true, false));
    EXPECT_EQ(run(), run());
}

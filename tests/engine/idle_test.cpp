// SPDX-License-Identifier: MIT
// A still screen costs nothing: once the picture has held for a while with nothing scheduled,
// a pass visits no component (no update, no draw), and whatever is scheduled (a delayed call,
// a routine's wait, a tween, a wake-up asked for) or any input brings the passes back on time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/camera.h"
#include "engine/draw.h"
#include "engine/testing/harness.h"
#include "engine/tween.h"
#include "engine/world.h"

using namespace engine;

namespace {

struct Visits : Behaviour<Visits> {
    int updates = 0;
    mutable int draws = 0;
    int fired = 0;
    double firedAt = -1;
    void update() override { ++updates; }
    void draw(DrawContext&) const override { ++draws; }
    void fire() {
        ++fired;
        firedAt = timeNow();
    }
    Routine waitThenFire(double seconds) {
        co_await wait(seconds);
        fire();
    }
    int visits() const { return updates + draws; }
};

engine::testing::HarnessOptions oneScene(ObjectHandle& out) {
    engine::testing::HarnessOptions o;
    o.step = 1.0 / 60;
    o.scenes.push_back({"Main", [&out] {
                            createObject("Camera")->addComponent<Camera>();
                            out = createObject("V");
                            out->addComponent<Visits>();
                        }, {}, {}});
    return o;
}

TEST(Idle, AStillPassVisitsNoComponentAndInputEndsIt) {
    ObjectHandle v;
    engine::testing::Harness h(oneScene(v));
    h.boot();
    const Visits& visits = *v->getComponent<Visits>();
    h.step(10);
    EXPECT_EQ(visits.updates, 11) << "a new screen is not still";
    h.runFor(1);
    const int settled = visits.visits();
    h.runFor(2);
    EXPECT_EQ(visits.visits(), settled) << "passes over a still picture visit nothing";
    EXPECT_NEAR(h.now(), 1 + 2 + 10.0 / 60, 1e-6) << "the clock runs on through still passes";
    h.pressScreen({10, 10});
    EXPECT_GT(visits.visits(), settled) << "a press is handled in the pass that reads it";
    const int pressed = visits.visits();
    h.releaseScreen({10, 10});
    EXPECT_GT(visits.visits(), pressed);
}

// What is scheduled on a still screen runs in its own frame, and no pass visits anything
// before it.
TEST(Idle, WhatIsScheduledOnAStillScreenRunsOnTime) {
    struct Case {
        const char* what;
        std::function<void(ObjectHandle, Visits&)> schedule;
        std::function<bool(ObjectHandle, const Visits&)> done;
        double after;  // seconds from the scheduling
    };
    auto fired = [](ObjectHandle, const Visits& v) { return v.fired > 0; };
    engine::TweenOptions delayed;
    delayed.duration = 0.1;
    delayed.delay = 2;
    const Case cases[] = {
        {"a delayed call", [](ObjectHandle, Visits& v) { v.invoke(&Visits::fire, 2); }, fired, 2},
        {"a routine's wait", [](ObjectHandle, Visits& v) { v.startRoutine(v.waitThenFire(2)); }, fired, 2},
        {"a wake-up asked for", [](ObjectHandle, Visits&) { wakeAt(timeNow() + 2); },
         [](ObjectHandle, const Visits& v) { return v.updates > 0; }, 2},
        {"a tween with a delay", [&](ObjectHandle o, Visits&) { tween::moveTo(o, {1, 0, 0}, delayed); },
         [](ObjectHandle o, const Visits&) { return o->position().x >= 1; }, 2.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectHandle v;
        engine::testing::Harness h(oneScene(v));
        h.boot();
        Visits& visits = *v->getComponent<Visits>();
        h.runFor(1);
        visits.updates = 0;
        const double from = h.now();
        c.schedule(v, visits);
        if (c.after == 2) {
            h.runFor(1.9);
            EXPECT_EQ(visits.updates, 0) << "nothing is visited before it is due";
        }
        ASSERT_TRUE(h.runUntil([&] { return c.done(v, visits); }, 5));
        EXPECT_NEAR(h.now() - from, c.after, 1.5 / 60) << "it runs when due";
        if (visits.fired) {
            EXPECT_NEAR(visits.firedAt - from, c.after, 1.5 / 60);
        }
    }
}

// Wake-ups asked for in any order all come: an earlier one asked for after a later one does
// not drop it.
TEST(Idle, EveryWakeUpAskedForComes) {
    ObjectHandle v;
    engine::testing::Harness h(oneScene(v));
    h.boot();
    Visits& visits = *v->getComponent<Visits>();
    h.runFor(1);
    const double from = h.now();
    wakeAt(from + 2);
    wakeAt(from + 1);
    for (double due : {1.0, 2.0}) {
        SCOPED_TRACE(due);
        visits.updates = 0;
        ASSERT_TRUE(h.runUntil([&] { return visits.updates > 0; }, 3));
        EXPECT_NEAR(h.now() - from, due, 1.5 / 60);
    }
}

}  // namespace

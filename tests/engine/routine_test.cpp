// SPDX-License-Identifier: MIT
// Timed routines and delayed calls: when they resume, and that they go with their component.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app.h"
#include "engine/testing/harness.h"
#include "engine/world.h"

using namespace engine;

namespace {

// A time or frame of -1 means that point was not reached. Both everyFrame and fire add to steps,
// so a test that uses the two together must reckon with both.
struct Waiter : Behaviour<Waiter> {
    double seconds = 0.5;
    double startedAt = -1, resumedAt = -1;
    long long startedFrame = -1, resumedFrame = -1;
    int steps = 0;
    // The part before the wait runs inside startRoutine, and seconds is read there, so set it
    // before starting the routine.
    Routine waitOnce() {
        startedAt = timeNow();
        startedFrame = frameCount();
        co_await wait(seconds);
        resumedAt = timeNow();
        resumedFrame = frameCount();
    }
    // Counts before it suspends, so starting it already makes steps 1.
    Routine everyFrame() {
        for (;;) {
            ++steps;
            co_await nextFrame();
        }
    }
    // Suspends first so that the exception comes from a resume during a frame, not from the
    // startRoutine call.
    Routine failing() {
        co_await nextFrame();
        throw std::runtime_error("routine failed");
    }
    void fire() { ++steps; }
};

// The handle is filled only when the scene is built, so it is usable after boot. The lambda keeps
// a reference to it, so the caller's handle must outlive the harness.
engine::testing::HarnessOptions withObject(double step, ObjectHandle& out) {
    engine::testing::HarnessOptions o;
    o.step = step;
    o.scenes.push_back({"Main", [&out] {
                            out = createObject("W");
                            out->addComponent<Waiter>();
                        }, {}, {}});
    return o;
}

}  // namespace

TEST(Routines, AWaitResumesAtTheFirstFrameAfterItsTimeHasPassed) {
    struct Case { double step, wait; };
    for (Case c : {Case{1.0 / 60, 0.5}, Case{1.0 / 30, 0.5}, Case{0.1, 0.25}, Case{0.25, 1.0}, Case{1.0 / 60, 0.0}}) {
        ObjectHandle w;
        engine::testing::Harness h(withObject(c.step, w));
        h.boot();
        // Moves the frame count off zero, so the start frame checked below is a real reading.
        h.step(3);
        Waiter& waiter = *w->getComponent<Waiter>();
        waiter.seconds = c.wait;
        waiter.startRoutine(waiter.waitOnce());
        EXPECT_EQ(waiter.startedFrame, 3) << "the first step runs at once";
        h.runFor(c.wait + 2 * c.step);
        ASSERT_GE(waiter.resumedFrame, 0) << "step " << c.step;
        // A wait of 0.25 s at 0.1 s steps needs ceil(2.5) = 3 frames. The small subtraction keeps
        // a quotient a hair above 30 from becoming 31, and a wait of zero still takes one frame.
        long long framesNeeded = std::max<long long>(1, static_cast<long long>(std::ceil(c.wait / c.step - 1e-9)));
        EXPECT_EQ(waiter.resumedFrame - waiter.startedFrame, framesNeeded) << "step " << c.step << " wait " << c.wait;
        EXPECT_GE(waiter.resumedAt - waiter.startedAt + 1e-9, c.wait);
    }
}

TEST(Routines, NextFrameResumesOncePerFrame) {
    ObjectHandle w;
    engine::testing::Harness h(withObject(1.0 / 60, w));
    h.boot();
    Waiter& waiter = *w->getComponent<Waiter>();
    waiter.startRoutine(waiter.everyFrame());
    EXPECT_EQ(waiter.steps, 1);
    h.step(10);
    // One step from the start and one for each of the ten frames.
    EXPECT_EQ(waiter.steps, 11);
}

TEST(Routines, RoutinesAndDelayedCallsGoWithTheirComponent) {
    ObjectHandle w;
    engine::testing::Harness h(withObject(1.0 / 60, w));
    h.boot();
    Waiter& waiter = *w->getComponent<Waiter>();
    waiter.seconds = 1.0;
    waiter.startRoutine(waiter.waitOnce());
    waiter.invoke(&Waiter::fire, 1.0);
    // Stops halfway, with the routine and the call both still due at 1.0 s; the later run goes
    // past that time. After the removal the waiter reference must not be used, so only the handle
    // and the error list are checked.
    h.runFor(0.5);
    destroy(w);
    h.runFor(1.0);
    EXPECT_FALSE(w.valid());
    EXPECT_TRUE(h.errors().empty());
}

TEST(Routines, DeactivationStopsRoutinesButDelayedCallsStillFire) {
    ObjectHandle w;
    engine::testing::Harness h(withObject(1.0 / 60, w));
    h.boot();
    Waiter& waiter = *w->getComponent<Waiter>();
    waiter.startRoutine(waiter.everyFrame());
    waiter.invoke(&Waiter::fire, 0.5);
    h.step(2);
    w->setActive(false);
    // A routine still running would add a step per frame during the next second, while the delayed
    // call adds exactly one.
    int before = waiter.steps;
    h.runFor(1.0);
    EXPECT_EQ(waiter.steps, before + 1) << "only the delayed call ran";
    EXPECT_FALSE(waiter.isInvoking());
    EXPECT_THROW(waiter.startRoutine(waiter.everyFrame()), EngineError) << "an inactive object runs no routine";
}

TEST(Routines, ADelayedCallFiresOnceWhenItIsDue) {
    ObjectHandle w;
    engine::testing::Harness h(withObject(0.1, w));
    h.boot();
    Waiter& waiter = *w->getComponent<Waiter>();
    waiter.invoke(&Waiter::fire, 0.3);
    h.step(2);
    EXPECT_EQ(waiter.steps, 0);
    h.step(1);
    EXPECT_EQ(waiter.steps, 1) << "due at 0.3 s, the third frame after";
    // More frames after the due time show that the call does not repeat.
    h.step(5);
    EXPECT_EQ(waiter.steps, 1);
}

TEST(Routines, AnExceptionEndsTheRoutineAndIsLogged) {
    ObjectHandle w;
    engine::testing::Harness h(withObject(1.0 / 60, w));
    h.boot();
    Waiter& waiter = *w->getComponent<Waiter>();
    waiter.startRoutine(waiter.failing());
    waiter.startRoutine(waiter.everyFrame());
    h.step(5);
    // Five frames pass but the error appears once, since a routine that threw is not resumed.
    ASSERT_EQ(h.errors().size(), 1u);
    EXPECT_NE(h.errors()[0].find("W/Waiter routine: routine failed"), std::string::npos) << h.errors()[0];
    // One step at the start plus five frames.
    EXPECT_EQ(waiter.steps, 6) << "the other routine goes on";
}

TEST(Routines, ARoutineThatRemovesItsOwnObjectEndsSafely) {
    struct Remover : Behaviour<Remover> {
        Routine run() {
            co_await nextFrame();
            // The component goes while its own routine is still executing, so the coroutine has to
            // survive until its next suspension. Nothing after this line may touch a member.
            destroyNow(object());
            co_await nextFrame();
            ADD_FAILURE() << "resumed after its component was removed";
        }
    };
    engine::testing::Harness h;
    h.step();
    ObjectHandle o = createObject("R");
    Remover& r = o->addComponent<Remover>();
    r.startRoutine(r.run());
    // The first frame removes the object; the other two would resume the routine if it were still
    // scheduled.
    h.step(3);
    EXPECT_FALSE(o.valid());
}

// SPDX-License-Identifier: MIT
// Tweens and easings: exact end values, the replacement and stop rules, and the object's
// ownership of its tweens, as the frame loop steps them.
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/testing/harness.h"
#include "engine/world.h"

using namespace engine;

namespace {

// The tests that loop over this list cover only what it holds, so a new curve has to be added here
// as well as to curveName.
const std::vector<Ease> kAllCurves{Ease::ExpoOut, Ease::ElasticOut, Ease::ElasticInOut,
                                   Ease::CubicOut, Ease::Spring,     Ease::Linear};

const char* curveName(Ease e) {
    switch (e) {
    case Ease::ExpoOut: return "ExpoOut";
    case Ease::ElasticOut: return "ElasticOut";
    case Ease::ElasticInOut: return "ElasticInOut";
    case Ease::CubicOut: return "CubicOut";
    case Ease::Spring: return "Spring";
    case Ease::Linear: return "Linear";
    }
    return "?";
}

// An empty scene with one object, "Thing", booted (frame 0 has run).
struct Scene {
    // The scene's build function creates "Thing" during boot, so the lookup has to come after it.
    // Tests that count frames rely on the default step: 60 steps make one second.
    explicit Scene(double step = 1.0 / 60, uint64_t seed = 1) : h(options(step, seed)) {
        h.boot();
        thing = h.find("Thing");
    }
    // Static because its result is needed to construct h, before the members of Scene exist.
    static engine::testing::HarnessOptions options(double step, uint64_t seed) {
        engine::testing::HarnessOptions o;
        o.step = step;
        o.seed = seed;
        o.scenes.push_back({"Main", [] { createObject("Thing"); }, {}, {}});
        return o;
    }
    engine::testing::Harness h;
    ObjectHandle thing;
};

// With a linear curve progress equals the elapsed share of the duration, so expected values can be
// worked out by hand: 30 of 60 frames towards 10 gives 5.
TweenOptions linear(double duration, std::function<void()> done = {}) {
    TweenOptions o;
    o.duration = duration;
    o.ease = Ease::Linear;
    o.onComplete = std::move(done);
    return o;
}

// A component that starts a tween from its first update.
class StartsTweenInUpdate : public Behaviour<StartsTweenInUpdate> {
public:
    bool started = false;
    // Read when update first runs, so it must be set between adding the component and the next
    // step.
    bool firstStepNow = false;
    void update() override {
        // Without this guard each update would start a new move that replaces the last, and the
        // object would never arrive.
        if (started) return;
        started = true;
        TweenOptions o = linear(1);
        o.firstStepNow = firstStepNow;
        tween::moveTo(object(), {10, 0, 0}, o);
    }
};

}  // namespace

TEST(Ease, EveryCurveIsExactlyZeroAndOneAtItsEndsAndClampsOutside) {
    for (Ease e : kAllCurves) {
        SCOPED_TRACE(curveName(e));
        EXPECT_EQ(ease(e, 0.0f), 0.0f);
        EXPECT_EQ(ease(e, 1.0f), 1.0f);
        EXPECT_EQ(ease(e, -0.5f), 0.0f);
        EXPECT_EQ(ease(e, 2.0f), 1.0f);
        // Comparisons with NaN are false, so a plain clamp could let it through into a transform;
        // it has to count as the start of the curve.
        EXPECT_EQ(ease(e, std::nanf("")), 0.0f);
    }
}

TEST(Ease, KnownValues) {
    // The values follow from the usual formulas. ExpoOut is 1 - 2^(-10t), which at 0.5 is 1 - 1/32
    // = 0.96875; CubicOut is 1 - (1 - t)^3, which at 0.5 is 0.875. The two ElasticInOut values add
    // up to 1 because the curve is symmetric about its middle.
    struct Case { Ease e; float t, expected; };
    for (const Case c : {Case{Ease::ExpoOut, 0.5f, 0.96875f}, Case{Ease::ExpoOut, 0.1f, 0.5f},
                         Case{Ease::CubicOut, 0.5f, 0.875f}, Case{Ease::Linear, 0.3f, 0.3f},
                         Case{Ease::ElasticOut, 0.1f, 1.25f}, Case{Ease::ElasticInOut, 0.25f, 0.0119694f},
                         Case{Ease::ElasticInOut, 0.75f, 0.9880306f}, Case{Ease::Spring, 0.5f, 1.0510158f}}) {
        SCOPED_TRACE(::testing::Message() << curveName(c.e) << " at " << c.t);
        EXPECT_NEAR(ease(c.e, c.t), c.expected, 1e-6);
    }
}

TEST(Ease, SpringAndElasticCurvesOvershoot) {
    // Takes 1001 samples, both ends included, and returns the lowest and highest. Sampling can
    // miss the true peak by a little, which is why the spring is compared with a tolerance.
    auto extremes = [](Ease e, float from, float to) {
        float lo = 1, hi = 0;
        for (int i = 0; i <= 1000; ++i) {
            float v = ease(e, from + (to - from) * static_cast<float>(i) / 1000);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return std::pair{lo, hi};
    };
    EXPECT_NEAR(extremes(Ease::Spring, 0, 1).second, 1.0842, 1e-3);
    EXPECT_GT(extremes(Ease::ElasticOut, 0, 1).second, 1.3f);
    // In-out dips below the start in its first half and above the end in its second.
    EXPECT_LT(extremes(Ease::ElasticInOut, 0, 0.5f).first, -0.1f);
    // Each half is sampled alone, so a dip in one cannot be mistaken for the overshoot of the
    // other.
    EXPECT_GT(extremes(Ease::ElasticInOut, 0.5f, 1).second, 1.1f);
    // The monotonic curves stay inside 0..1.
    for (Ease e : {Ease::ExpoOut, Ease::CubicOut, Ease::Linear}) {
        auto [lo, hi] = extremes(e, 0, 1);
        EXPECT_GE(lo, 0.0f) << curveName(e);
        EXPECT_LE(hi, 1.0f) << curveName(e);
    }
}

// Ends that float arithmetic would miss (start + (end - start) * 1 is not end for these).
TEST(Tween, EveryKindLandsExactlyOnItsEndAtTheFrameItsTimeIsUp) {
    // The frame count is (duration + delay) / step: 0.7 * 60 = 42, and (0.5 + 0.25) * 60 = 45.
    // Steps of 1/60 need not add up to exactly 0.7 in floating point, yet the tween must still end
    // on frame 42 and not one later.
    struct Case { double step, duration, delay; int frames; };
    const Vec3 start{-0.3f, 3.7f, -1.3f}, end{1.1f, 0.9f, 2.9f};
    using Start = void (*)(ObjectHandle, Vec3, TweenOptions);
    struct Kind { const char* name; Start fn; bool from; };
    for (const Case c : {Case{1.0 / 60, 1, 0, 60}, Case{1.0 / 30, 1, 0, 30}, Case{1.0 / 60, 0.7, 0, 42},
                         Case{1.0 / 30, 0.7, 0, 21}, Case{1.0 / 60, 0.5, 0.25, 45}}) {
        for (const Kind k : {Kind{"moveTo", tween::moveTo, false}, Kind{"moveFrom", tween::moveFrom, true},
                             Kind{"scaleTo", tween::scaleTo, false}, Kind{"scaleFrom", tween::scaleFrom, true},
                             Kind{"rotateTo", tween::rotateTo, false}, Kind{"rotateFrom", tween::rotateFrom, true}}) {
            for (Ease e : kAllCurves) {
                SCOPED_TRACE(::testing::Message() << k.name << " " << curveName(e) << " step " << c.step << " duration "
                                                << c.duration << " delay " << c.delay);
                // Each combination gets a new scene, so no tween, time or rounding carries over
                // from the one before.
                Scene s(c.step);
                GameObject& o = *s.thing;
                // The property is picked by the first letter of the name: s for scale, r for
                // rotation, anything else for position. A kind added to the table has to fit that
                // scheme or value() reads the wrong property.
                const bool scale = k.name[0] == 's', rotate = k.name[0] == 'r';
                auto value = [&] { return scale ? o.localScale() : rotate ? o.eulerAngles() : o.position(); };
                // "To" goes from start to end; "from" from end back to start.
                if (scale) o.setLocalScale(k.from ? end : start);
                else if (rotate) o.setEulerAngles(k.from ? end : start);
                else o.setPosition(k.from ? end : start);
                int completions = 0;
                TweenOptions opt;
                opt.duration = c.duration;
                opt.delay = c.delay;
                opt.ease = e;
                opt.onComplete = [&] { ++completions; };
                // A "from" receives the value to begin at and lands on the one the object held
                // when it was called. The object was therefore set to end above, and both
                // directions finish on end.
                k.fn(s.thing, k.from ? start : end, opt);
                if (k.from) {
                    EXPECT_EQ(value(), start);  // a "from" jumps at once
                }
                // Stops one frame short, so that landing or reporting a frame early fails here and
                // landing a frame late fails after the next step.
                s.h.step(c.frames - 1);
                EXPECT_EQ(completions, 0);
                EXPECT_NE(value(), end);
                EXPECT_TRUE(tween::isTweening(s.thing));
                s.h.step();
                // Compared exactly, not within a tolerance: the last step has to store the end
                // value itself, whatever the curve or the rounding gives.
                EXPECT_EQ(value(), end);
                EXPECT_EQ(completions, 1);
                EXPECT_FALSE(tween::isTweening(s.thing));
                // Extra frames show that a finished tween neither writes again nor repeats its
                // callback.
                s.h.step(5);
                EXPECT_EQ(value(), end);
                EXPECT_EQ(completions, 1);
            }
        }
    }
}

TEST(Tween, ProgressFollowsTheEasingAndCountsFromTheFrameAfterTheStart) {
    Scene s;
    tween::moveTo(s.thing, {10, 0, 0}, {});  // default options: one second, exponential ease-out
    // Half of the one second has passed, where the exponential curve is already at 0.96875, so x
    // is 9.6875.
    s.h.step(30);
    EXPECT_NEAR(s.thing->position().x, 10 * 0.96875f, 1e-4);

    // Started from update: that frame's tween step must not count the frame it started in.
    ObjectHandle mover = createObject("Mover");
    mover->addComponent<StartsTweenInUpdate>();
    s.h.step();
    ASSERT_TRUE(tween::isTweening(mover));
    // The tween exists but has made no progress, because its first counted frame is the next one.
    // The 30 steps that follow therefore reach half of 10.
    EXPECT_EQ(mover->position(), Vec3{});
    s.h.step(30);
    EXPECT_NEAR(mover->position().x, 5, 1e-4);

    // Asked to, it takes its first step in the frame that started it, and ends a frame sooner.
    ObjectHandle now = createObject("Now");
    now->addComponent<StartsTweenInUpdate>().firstStepNow = true;
    s.h.step();
    // One frame of sixty is already counted: 10 / 60 is about 0.167.
    EXPECT_NEAR(now->position().x, 10.0f / 60, 1e-4);
    // With the step above this makes 59 counted frames, one short of the end. The next step
    // completes the move on the 60th frame, counting the one that started it.
    s.h.step(58);
    EXPECT_TRUE(tween::isTweening(now));
    s.h.step();
    EXPECT_FALSE(tween::isTweening(now));
    EXPECT_EQ(now->position(), (Vec3{10, 0, 0}));
}

TEST(Tween, PositionAndRotationAreWorldValuesUnlessAskedForLocalOnes) {
    Scene s;
    ObjectHandle parent = createObject("Parent");
    // The parent is moved, turned and scaled so that world and local values of the child differ.
    // With a plain parent, mixing up the two spaces would go unnoticed.
    parent->setPosition({10, 5, 0});
    parent->setEulerAngles({0, 0, 30});
    parent->setLocalScale({2, 2, 1});
    ObjectHandle child = createObject("Child", parent);

    tween::moveTo(child, {12, 5, 0}, linear(0.5));
    tween::rotateTo(child, {0, 0, 90}, linear(0.5));
    s.h.step(30);
    EXPECT_NEAR(child->position().x, 12, 1e-5);
    EXPECT_NEAR(child->position().y, 5, 1e-5);
    EXPECT_NEAR(child->eulerAngles().z, 90, 1e-5);
    // World 90 degrees less the parent's 30 leaves 60 in local terms.
    EXPECT_NEAR(child->localEulerAngles().z, 60, 1e-5);

    TweenOptions local = linear(0.5);
    local.world = false;
    tween::moveTo(child, {1, 1, 0}, local);
    tween::rotateTo(child, {0, 0, 90}, local);
    s.h.step(30);
    // Exact here, while the world checks above allow a tolerance: a local target is stored as
    // given, but a world one is converted through the parent and back.
    EXPECT_EQ(child->localPosition(), (Vec3{1, 1, 0}));
    EXPECT_EQ(child->localEulerAngles(), (Vec3{0, 0, 90}));

    // While a tween waits out its delay it holds nothing: the child rides along with its
    // parent, and the flight starts from wherever that left it.
    TweenOptions delayed = linear(0.5);
    delayed.delay = 0.5;
    const Vec3 before = child->position();
    tween::moveTo(child, {0, 0, 0}, delayed);
    s.h.step(10);
    // Ten of the delay's 30 frames have passed. The parent moves 10 along x while the tween is
    // still waiting, so the child must be shifted by the same 10 when the wait ends.
    parent->setPosition({20, 5, 0});
    s.h.step(20);
    const Vec3 boarded = child->position();
    EXPECT_NEAR(boarded.x, before.x + 10, 1e-4);
    EXPECT_NEAR(boarded.y, before.y, 1e-4);
    // 15 frames are half of the 0.5 second flight. The target is the origin, so half of the
    // boarding position remains; a start value taken at the call would give a different x.
    s.h.step(15);
    EXPECT_NEAR(child->position().x, boarded.x / 2, 1e-4);
    EXPECT_NEAR(child->position().y, boarded.y / 2, 1e-4);
}

TEST(Tween, RotationInterpolatesEachAngleWithoutWrappingTheShortWay) {
    Scene s;
    // The object is at zero when this is called, so it jumps to 90 and turns back to zero.
    tween::rotateFrom(s.thing, {0, 0, 90}, linear(1));
    EXPECT_EQ(s.thing->eulerAngles(), (Vec3{0, 0, 90}));
    s.h.step(30);
    EXPECT_NEAR(s.thing->eulerAngles().z, 45, 1e-4);
    s.h.step(30);
    EXPECT_EQ(s.thing->eulerAngles(), Vec3{});

    tween::rotateTo(s.thing, {0, 0, 350}, linear(1));
    s.h.step(30);
    // Half of 350 is 175. Going the short way would have turned 10 degrees backwards and stood at
    // 355, so full turns and large angles can be animated as written.
    EXPECT_NEAR(s.thing->eulerAngles().z, 175, 1e-3);
}

TEST(Tween, ANewTweenOfAPropertyReplacesTheRunningOneWhereItIs) {
    Scene s;
    int firstDone = 0, secondDone = 0, scaleDone = 0;
    tween::moveTo(s.thing, {10, 0, 0}, linear(1, [&] { ++firstDone; }));
    // Runs for two seconds on another property, long enough to be under way through the whole
    // replacement of the move.
    tween::scaleTo(s.thing, {3, 3, 3}, linear(2, [&] { ++scaleDone; }));
    s.h.step(30);
    const Vec3 midway = s.thing->position();
    EXPECT_NEAR(midway.x, 5, 1e-4);

    tween::moveTo(s.thing, {0, 10, 0}, linear(1, [&] { ++secondDone; }));
    EXPECT_EQ(s.thing->position(), midway);  // the old one stops where it is
    s.h.step(1);
    // The new move sets off from (5, 0), not from the first one's start or end: after one of 60
    // frames x has lost 5/60 and y has gained 10/60.
    EXPECT_NEAR(s.thing->position().x, 5 - 5.0f / 60, 1e-4);
    EXPECT_NEAR(s.thing->position().y, 10.0f / 60, 1e-4);
    s.h.step(59);
    EXPECT_EQ(s.thing->position(), (Vec3{0, 10, 0}));
    s.h.step(60);  // the first tween's time is long up: it must not write or report
    EXPECT_EQ(s.thing->position(), (Vec3{0, 10, 0}));
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
    // Another property's tween ran on untouched.
    EXPECT_EQ(s.thing->localScale(), (Vec3{3, 3, 3}));
    // 30 + 1 + 59 + 60 = 150 frames have run, past the 120 that the scale needed.
    EXPECT_EQ(scaleDone, 1);

    // A shake is a position tween too, and stopAll stops every property where it is.
    tween::shakePosition(s.thing, {1, 1, 0}, linear(1));
    // Replaces the shake before it has taken a step. If both ran, the shake's offset would push
    // the object off the straight line checked below.
    tween::moveTo(s.thing, {5, 5, 0}, linear(1));
    tween::scaleTo(s.thing, {1, 1, 1}, linear(1));
    s.h.step(10);
    EXPECT_TRUE(tween::isTweening(s.thing, TransformProperty::Position));
    EXPECT_FALSE(tween::isTweening(s.thing, TransformProperty::Rotation));
    const Vec3 position = s.thing->position(), scale = s.thing->localScale();
    EXPECT_NEAR(position.x + position.y, 10, 1e-5);  // on the line from (0, 10) to (5, 5): no shake in it
    tween::stopAll(s.thing);
    EXPECT_FALSE(tween::isTweening(s.thing));
    // Longer than the time either tween had left, so one that was only paused or still running
    // would show up as a changed value.
    s.h.step(60);
    EXPECT_EQ(s.thing->position(), position);
    EXPECT_EQ(s.thing->localScale(), scale);
}

TEST(Tween, SettingAPropertyDirectlyStopsThatPropertysTweenOnly) {
    using Set = std::function<void(GameObject&)>;
    using Start = void (*)(ObjectHandle, Vec3, TweenOptions);
    struct Case {
        const char* name;
        Start start;
        Set set;
        TransformProperty property;
        // True when the setter must end the tween, false when it touches another property and the
        // tween must finish.
        bool stops;
    };
    // The setters in the table hold this by reference, so it has to be declared before them and
    // outlive them. It differs from both the starting values and the target, so it cannot be
    // confused with a tween's result.
    const Vec3 v{-3, 2, 1};
    const std::vector<Case> cases{
        {"setPosition stops a move", tween::moveTo, [&](GameObject& o) { o.setPosition(v); }, TransformProperty::Position, true},
        {"setLocalPosition stops a move", tween::moveTo, [&](GameObject& o) { o.setLocalPosition(v); }, TransformProperty::Position, true},
        {"setPosition stops a shake", tween::shakePosition, [&](GameObject& o) { o.setPosition(v); }, TransformProperty::Position, true},
        {"setLocalScale stops a scale", tween::scaleTo, [&](GameObject& o) { o.setLocalScale(v); }, TransformProperty::Scale, true},
        {"setEulerAngles stops a rotate", tween::rotateTo, [&](GameObject& o) { o.setEulerAngles(v); }, TransformProperty::Rotation, true},
        {"setLocalEulerAngles stops a rotate", tween::rotateTo, [&](GameObject& o) { o.setLocalEulerAngles(v); }, TransformProperty::Rotation, true},
        {"setLocalScale leaves a move", tween::moveTo, [&](GameObject& o) { o.setLocalScale(v); }, TransformProperty::Position, false},
        {"setPosition leaves a rotate", tween::rotateTo, [&](GameObject& o) { o.setPosition(v); }, TransformProperty::Rotation, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        GameObject& o = *s.thing;
        auto value = [&] {
            switch (c.property) {
            case TransformProperty::Position: return o.position();
            case TransformProperty::Scale: return o.localScale();
            case TransformProperty::Rotation: return o.eulerAngles();
            }
            return Vec3{};
        };
        const Vec3 target{8, 8, 8};
        int done = 0;
        c.start(s.thing, target, linear(1, [&] { ++done; }));
        // The setter is called halfway through the second. The 60 frames after it go well past the
        // end, so a tween that survived would have overwritten the set value and reported.
        s.h.step(30);
        c.set(o);
        s.h.step(60);
        if (c.stops) {
            EXPECT_EQ(value(), v);
            // A tween stopped by a setter is dropped, not finished: its callback does not run.
            EXPECT_EQ(done, 0);
        } else {
            EXPECT_EQ(value(), c.start == tween::shakePosition ? Vec3{} : target);
            EXPECT_EQ(done, 1);
        }
    }
}

TEST(Tween, ATweenDiesWithItsObjectAndKeepsRunningWhileItIsInactive) {
    Scene s;
    int done = 0;
    tween::moveTo(s.thing, {10, 0, 0}, linear(1, [&] { ++done; }));
    s.h.step(10);
    // A copy of the handle, kept to ask about the object after it is gone.
    const ObjectHandle gone = s.thing;
    destroyNow(gone);
    s.h.step();
    // A new object may take the removed one's slot; the old tween must not write to it.
    ObjectHandle next = createObject("Next");
    next->setPosition({-1, -1, 0});
    // Together with the earlier steps this passes the old move's full second, so a late write or a
    // late callback would be caught.
    s.h.step(60);
    EXPECT_EQ(next->position(), (Vec3{-1, -1, 0}));
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(tween::isTweening(gone));
    // Asking about a removed object is allowed and gives false, but starting a tween on one
    // throws.
    EXPECT_THROW(tween::moveTo(gone, {}, {}), EngineError);

    // Deactivation does not pause or end a tween.
    tween::scaleTo(next, {2, 2, 2}, linear(1, [&] { ++done; }));
    s.h.step(10);
    next->setActive(false);
    // 10 active and 50 inactive frames add up to the full second. Had the tween paused, the scale
    // would still be near 1.17 and the callback would not have run.
    s.h.step(50);
    EXPECT_EQ(next->localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(done, 1);
}

TEST(Tween, OnCompleteRunsOnceAfterTheEndValueIsSetAndCanChainOrFail) {
    Scene s;
    ObjectHandle other = createObject("Other");
    std::vector<Vec3> seen;
    // The callback sees the end value because the position is written before it is called. It may
    // also start a tween of the property that is just finishing, so the finished one must no
    // longer count as running, or its cleanup could take the new one with it.
    tween::moveTo(s.thing, {4, 0, 0}, linear(0.5, [&] {
        seen.push_back(s.thing->position());
        // Chaining a tween of the same property from its own completion.
        tween::moveTo(s.thing, {4, 4, 0}, linear(0.5, [&] {
            seen.push_back(s.thing->position());
            throw std::runtime_error("boom");
        }));
    }));
    tween::scaleTo(other, {2, 2, 2}, linear(1));  // completes in the frame the callback throws
    s.h.step(30);
    EXPECT_EQ(seen, (std::vector<Vec3>{{4, 0, 0}}));
    EXPECT_EQ(s.thing->position(), (Vec3{4, 0, 0}));  // the chained one starts next frame
    // The chained move takes its own 30 frames, counted from the frame after the callback, so both
    // it and the one-second scale end on frame 60.
    s.h.step(30);
    EXPECT_EQ(seen, (std::vector<Vec3>{{4, 0, 0}, {4, 4, 0}}));
    // The exception from the callback must not cut the frame's tween step short: the other object
    // still gets its end value, and the error is recorded instead of leaving step().
    EXPECT_EQ(other->localScale(), (Vec3{2, 2, 2}));
    ASSERT_EQ(s.h.errors().size(), 1u);
    EXPECT_NE(s.h.errors()[0].find("boom"), std::string::npos);
    // A callback that threw counts as having run, so it is not tried again on later frames.
    s.h.step(60);
    EXPECT_EQ(seen.size(), 2u);
}

// A running tween tells where it will end (a picture button bounces back there when pressed
// during a grow-in or a shrink): the target of a "to", the value of before a "from", a shake's
// rest once it has started, and nothing once it has ended or been stopped.
TEST(Tween, EndValueIsWhereTheRunningTweenWillLand) {
    Scene s;
    const auto scale = TransformProperty::Scale;
    EXPECT_FALSE(tween::endValue(s.thing, scale).has_value()) << "nothing runs";
    tween::scaleTo(s.thing, {2, 2, 1}, linear(0.5));
    EXPECT_EQ(tween::endValue(s.thing, scale), (Vec3{2, 2, 1}));
    s.h.step(10);
    EXPECT_EQ(tween::endValue(s.thing, scale), (Vec3{2, 2, 1})) << "midway too";
    s.thing->setLocalScale({3, 3, 3});
    EXPECT_FALSE(tween::endValue(s.thing, scale).has_value()) << "a direct set stopped it";
    // Scale is (3, 3, 3) at this call, and that becomes the end value although the object at once
    // drops to 0.1.
    tween::scaleFrom(s.thing, {0.1f, 0.1f, 0.1f}, linear(0.5));
    EXPECT_EQ(tween::endValue(s.thing, scale), (Vec3{3, 3, 3})) << "a from ends on the value before it";
    s.h.runFor(0.6);
    EXPECT_FALSE(tween::endValue(s.thing, scale).has_value()) << "ended";

    s.thing->setPosition({1, 2, 0});
    TweenOptions later = linear(0.5);
    // A waiting tween holds nothing and the object may still be moved, so a shake can only take
    // its rest position once the delay is over.
    later.delay = 0.2;
    tween::shakePosition(s.thing, {0.3f, 0.3f, 0}, later);
    EXPECT_FALSE(tween::endValue(s.thing, TransformProperty::Position).has_value()) << "its rest is not known yet";
    // 0.1 seconds into the shake. The object may be off its place by now, but the reported end is
    // the rest position, not the current one.
    s.h.runFor(0.3);
    EXPECT_EQ(tween::endValue(s.thing, TransformProperty::Position), (Vec3{1, 2, 0}));
    EXPECT_FALSE(tween::endValue(ObjectHandle{}, scale).has_value()) << "an empty handle has none";
}

TEST(Tween, ShakeMovesWithinItsDecayingAmountAndEndsExactlyAtRest) {
    // The z amount is zero, so z can be compared exactly on every frame while x and y are only
    // bounded.
    const Vec3 rest{1.5f, -2.25f, 0.5f}, amount{0.5f, 0.25f, 0};
    // Plays one half-second shake in a new scene with the given seed and returns the position
    // after each of its 30 frames, so that two runs can be compared frame by frame.
    auto run = [&](uint64_t seed) {
        Scene s(1.0 / 60, seed);
        s.thing->setPosition(rest);
        int done = 0;
        TweenOptions o;
        o.duration = 0.5;
        o.onComplete = [&] { ++done; };
        tween::shakePosition(s.thing, amount, o);
        std::vector<Vec3> path;
        for (int frame = 1; frame <= 30; ++frame) {
            s.h.step();
            const Vec3 p = s.thing->position();
            path.push_back(p);
            // The last frame has no offset left to bound; it is compared with the rest position
            // exactly after the loop.
            if (frame == 30) break;
            // The allowed offset shrinks linearly to zero. At frame 15 half is left, so x may be
            // off by 0.25 and y by 0.125; the small addition absorbs rounding.
            const float decay = 1 - frame / 30.0f + 1e-5f;
            EXPECT_LE(std::abs(p.x - rest.x), amount.x * decay) << "frame " << frame;
            EXPECT_LE(std::abs(p.y - rest.y), amount.y * decay) << "frame " << frame;
            EXPECT_EQ(p.z, rest.z);
        }
        EXPECT_EQ(path.back(), rest);
        EXPECT_EQ(done, 1);
        return path;
    };
    {
        // A delayed shake holds still until its delay is over.
        Scene s;
        s.thing->setPosition(rest);
        TweenOptions o;
        o.duration = 0.5;
        o.delay = 0.25;
        tween::shakePosition(s.thing, amount, o);
        // 15 frames are the whole 0.25 second delay. The object is still at rest on the last of
        // them and first moves on the next.
        s.h.step(15);
        EXPECT_EQ(s.thing->position(), rest);
        s.h.step();
        EXPECT_NE(s.thing->position(), rest);
    }
    const std::vector<Vec3> a = run(7);
    int moved = 0;
    // The final position is left out because it is the rest itself, which leaves 29. More than 20
    // of them must differ, which allows for a few offsets that happen to be zero.
    for (size_t i = 0; i + 1 < a.size(); ++i) moved += a[i] != rest;
    EXPECT_GT(moved, 20);
    // Offsets come from the shared generator, so the seed fixes the path.
    EXPECT_EQ(run(7), a);
    EXPECT_NE(run(8), a);
}

// SPDX-License-Identifier: MIT
// Particle systems (one-shot and looping emission, motion, fading) and the frame animator.
#include "engine/particles.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/camera.h"
#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/testing/harness.h"
#include "engine/world.h"

namespace engine {
namespace {

Sprite fakeSprite(uint32_t texture) {
    auto d = std::make_shared<SpriteData>();
    d->name = "frame" + std::to_string(texture);
    d->texture = texture;
    d->region = {0, 0, 32, 32};
    return Sprite(d);
}

// Particles that live long enough to be counted.
ParticleSystem& counted(ObjectHandle o, bool loop) {
    auto& ps = o->addComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.loop = loop;
    ps.duration = 0.5f;
    // At 10 a second over a duration of 0.5 s, a full cycle emits 5 particles besides its burst of
    // 2.
    ps.emissionRate = 10;
    ps.burstCount = 2;
    ps.startLifetime = 100;
    return ps;
}

TEST(Particles, OneShotStopsEmittingAfterItsDurationAndFinishesWithItsLastParticle) {
    testing::Harness h;
    auto& ps = counted(createObject("burst"), false);
    ps.play();
    h.runFor(0.25);
    // The burst of 2, plus 0.25 s at 10 a second: 2.5, of which only the 2 whole particles have
    // appeared.
    EXPECT_EQ(ps.particles().size(), 2u + 2u);
    h.runFor(1);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_EQ(ps.particles().size(), 2u + 5u);  // the burst, then 10 a second for 0.5 s
    EXPECT_TRUE(ps.isPlaying());                // its particles are still alive

    // Short-lived particles: finished once the last one born (at 0.5 s) has lived 0.3 s.
    auto& quick = counted(createObject("quick"), false);
    quick.startLifetime = 0.3f;
    quick.play();
    // The last particle dies at about 0.8 s, so the checks sit on either side of that, at 0.75 s
    // and 0.85 s.
    h.runFor(0.75);
    EXPECT_TRUE(quick.isPlaying());
    h.runFor(0.1);
    EXPECT_FALSE(quick.isPlaying());
    EXPECT_TRUE(quick.particles().empty());
}

TEST(Particles, LoopingSystemStartsANewCycleWithItsBurstEachDuration) {
    testing::Harness h;
    auto& ps = counted(createObject("loop"), true);
    ps.play();
    h.runFor(1.75);  // cycles begin at 0, 0.5, 1.0 and 1.5 s
    EXPECT_TRUE(ps.isEmitting());
    // Four bursts of 2, three full cycles of 5, and 2 from the quarter second of the fourth cycle:
    // 8 + 15 + 2 = 25.
    EXPECT_EQ(ps.particles().size(), 4u * 2u + 3u * 5u + 2u);
    // Stopping ends emission but leaves living particles alone, so the count stays at 25 and the
    // system still counts as playing until clear() removes them.
    ps.stop();
    h.runFor(1);
    EXPECT_EQ(ps.particles().size(), 25u);
    EXPECT_TRUE(ps.isPlaying());
    ps.clear();
    EXPECT_FALSE(ps.isPlaying());
}

TEST(Particles, PlayOnAwakeAndInstantiateGiveAFreshRun) {
    testing::Harness h;
    ObjectHandle tpl = createTemplate("sparkle");
    auto& settings = tpl->addComponent<ParticleSystem>();
    settings.burstCount = 3;
    settings.emissionRate = 0;
    ObjectHandle copy = instantiate(tpl, {0, 0, 0});
    auto& ps = copy->require<ParticleSystem>();
    EXPECT_TRUE(ps.isEmitting());
    // No step has run since instantiate, so the burst of 3 was emitted inside that call. With a
    // rate of 0 nothing else can add to it.
    EXPECT_EQ(ps.particles().size(), 3u);
    EXPECT_TRUE(settings.particles().empty());  // the template never plays
}

TEST(Particles, ParticlesMoveFallAndFadeAsTheyAreDrawn) {
    testing::Harness h;
    createObject("camera")->addComponent<Camera>();
    auto fountain = [](Vec3 at) -> ParticleSystem& {
        ObjectHandle o = createObject("fountain");
        o->setPosition(at);
        auto& ps = o->addComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.emissionRate = 0;
        ps.burstCount = 1;
        ps.spreadAngle = 0;  // straight up
        // Equal bounds leave no random spread in the speed, which makes the positions below exact.
        ps.startSpeedMin = ps.startSpeedMax = 2;
        ps.startLifetime = 1;
        ps.startSize = 0.5f;
        ps.startColor = {1, 1, 1, 1};
        ps.endColor = {0, 0, 1, 0};
        ps.sortingOrder = 7;
        ps.sprite = fakeSprite(9);
        return ps;
    };
    auto& ps = fountain({1, 0, 0});
    auto& falling = fountain({-1, 0, 0});
    falling.gravityModifier = 1;
    ps.play();
    falling.play();
    const int n = 30;
    const float dt = 1.0f / 60;
    h.step(n);

    ASSERT_EQ(ps.particles().size(), 1u);
    const ParticleSystem::Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.position.x, 1, 1e-4f);
    EXPECT_NEAR(p.position.y, 1, 1e-3f);  // 2 units a second for 0.5 s
    // Under gravity: velocity first, then position with the new velocity.
    ASSERT_EQ(falling.particles().size(), 1u);
    // After 30 steps the speed is 2 - 9.81 * 0.5, about -2.9, so this particle is already on its
    // way down.
    EXPECT_NEAR(falling.particles()[0].velocity.y, 2 - 9.81f * n * dt, 1e-3f);
    // Step k moves by the velocity after k gravity steps, so the drop is 9.81 * dt * dt * (1 + 2 +
    // ... + n). With n = 30 the sum is 465 and y is about -0.267. The continuous formula would
    // give about -0.226, well outside the tolerance, so the check fixes the order of integration.
    EXPECT_NEAR(falling.particles()[0].position.y, 2 * n * dt - 9.81f * dt * dt * n * (n + 1) / 2, 1e-3f);

    // Both fountains draw with order 7, so the horizontal position tells them apart: x = 1 lands
    // right of the screen's centre at 640, x = -1 left of it.
    const DrawItem* drawn = nullptr;
    for (const DrawItem& item : h.backend().lastFrame().world)
        if (item.order == 7 && item.dest.x > 640) drawn = &item;  // the one at x = 1
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->texture, 9u);
    EXPECT_NEAR(drawn->dest.w, 40, 1e-3f);  // 0.5 units at 80 pixels per unit
    EXPECT_NEAR(drawn->dest.x + drawn->dest.w / 2, 720, 1e-2f);
    // Screen y grows downwards, so one unit up is 80 pixels less than the centre at 400.
    EXPECT_NEAR(drawn->dest.y + drawn->dest.h / 2, 400 - 80, 0.2f);
    // At 0.5 s of a 1 s life the colour is midway from (1, 1, 1, 1) to (0, 0, 1, 0): red and alpha
    // are 0.5, while blue is 1 at both ends.
    EXPECT_NEAR(drawn->color.r, 0.5f, 0.02f);  // halfway through its life
    EXPECT_NEAR(drawn->color.a, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(drawn->color.b, 1);
}

TEST(Animator, CyclesFramesAtItsRateWhileEnabled) {
    testing::Harness h;  // 60 frames a second
    ObjectHandle rocket = createObject("rocket");
    auto& sr = rocket->addComponent<SpriteRenderer>();
    sr.sprite = fakeSprite(100);
    auto& anim = rocket->addComponent<Animator>();
    anim.frames = {fakeSprite(1), fakeSprite(2), fakeSprite(3)};
    anim.frameRate = 10;
    anim.setEnabled(false);
    h.runFor(0.5);
    EXPECT_EQ(sr.sprite.data().texture, 100u);  // held until enabled

    anim.setEnabled(true);
    // Enabling shows the first frame at once, before any step.
    EXPECT_EQ(sr.sprite.data().texture, 1u);
    struct Step {
        int frames;
        uint32_t texture;
    };
    // 6 frames of 1/60 s are one animation frame.
    for (Step s : {Step{5, 1}, Step{1, 2}, Step{6, 3}, Step{6, 1}, Step{12, 3}}) {
        // The steps add up across the loop: after 5 frames still texture 1, after 6 texture 2,
        // after 12 texture 3, after 18 back round to 1, and after 30 two further on, at 3.
        h.step(s.frames);
        EXPECT_EQ(sr.sprite.data().texture, s.texture) << "after " << s.frames << " more frames";
    }
    anim.setEnabled(false);
    // Thirty frames would move a running animator on by five pictures, from texture 3 to 2, so an
    // unchanged 3 shows that it is held.
    h.step(30);
    EXPECT_EQ(sr.sprite.data().texture, 3u);

    // A one-shot animation holds its last frame.
    anim.loop = false;
    anim.restart();
    anim.setEnabled(true);
    // Sixty frames are ten animation frames, which would leave a looping animator at index 10 % 3
    // = 1; the one-shot stays at index 2, its last.
    h.step(60);
    EXPECT_EQ(anim.frame(), 2);
    EXPECT_EQ(sr.sprite.data().texture, 3u);
}

TEST(Animator, RunsTheRendererOfItsTargetChildInEachCopy) {
    testing::Harness h;
    ObjectHandle rocket = createTemplate("rocket");
    rocket->addComponent<SpriteRenderer>().sprite = fakeSprite(100);
    ObjectHandle flame = createObject("flame", rocket);
    flame->addComponent<SpriteRenderer>().sprite = fakeSprite(200);
    auto& anim = rocket->addComponent<Animator>();
    anim.frames = {fakeSprite(1), fakeSprite(2)};
    anim.frameRate = 10;
    anim.target = "flame";

    ObjectHandle a = instantiate(rocket, {0, 0, 0});
    ObjectHandle b = instantiate(rocket, {2, 0, 0});
    // Switched off only after the copy was made, by which time its animator had already put the
    // first frame on the flame.
    b->require<Animator>().setEnabled(false);
    // One frame more than the 6 that an animation frame takes, so the running copy is on its
    // second picture.
    h.step(7);
    auto texture = [](ObjectHandle o) { return o->require<SpriteRenderer>().sprite.data().texture; };
    EXPECT_EQ(texture(a), 100u) << "the body keeps its own sprite";
    EXPECT_EQ(texture(a->child("flame")), 2u);
    EXPECT_EQ(texture(b->child("flame")), 1u) << "the other copy's animator is off: held on its first frame";
    EXPECT_EQ(texture(rocket->child("flame")), 200u) << "the template is left alone";

    // A target that is not there draws nothing and raises nothing.
    a->require<Animator>().target = "exhaust";
    h.step(6);
    // Six more frames would have brought the flame back to texture 1. It stays at 2, so the
    // changed target name takes effect on an animator that is already running.
    EXPECT_EQ(texture(a->child("flame")), 2u);
    EXPECT_TRUE(h.errors().empty());
}

}  // namespace
}  // namespace engine

// SPDX-License-Identifier: MIT
#include "game/presentation/sparkles.h"

#include "engine/audio.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "game/presentation/auto_destroy_particles.h"

namespace game {

namespace {

// Builds the two sparkle templates from code, with no stored scene object behind them. Both go
// through burstTemplate, which puts sparkles, sound and self-removal on a root and a glow on a
// child; the larger burst then adds a child of stars. The asset names here serve both the building
// and the lists a scene asks for, so the two stay in step.
const std::string kSparkle = "fx/sparkle";
const std::string kGlow = "fx/glow";
const std::string kStar = "fx/star";
const std::string kTwinkle = "sfx/sparkle";
const std::string kTapTwinkle = "sfx/twinkle";

engine::ParticleSystem& burst(engine::ObjectHandle o, const std::string& sprite, int count, float seconds) {
    auto& p = o->addComponent<engine::ParticleSystem>();
    p.loop = false;
    p.duration = seconds;
    // With no steady rate, all the particles come from the single burst.
    p.emissionRate = 0;
    p.burstCount = count;
    p.sprite = engine::Sprite::load(sprite);
    return p;
}

// One burst's look: its sparkles, the glow behind them and the sound.
struct BurstLook {
    // Both looks are filled in by position, so reordering these fields would silently change the
    // bursts.
    const char* name;
    int sparkles;
    float seconds, lifetime, speedMin, speedMax, size;
    // Points at one of the file's sound names, which outlive any look.
    const std::string* sound;
    float volume;
    float glowSeconds, glowLifetime, glowSize, glowAlpha;
};

// The root of a burst: sparkles thrown out of a point, a glow just behind, a sound; it
// removes itself once played.
engine::ObjectHandle burstTemplate(const BurstLook& look, int sortingOrder) {
    engine::ObjectHandle root = engine::createTemplate(look.name);
    auto& sparkle = burst(root, kSparkle, look.sparkles, look.seconds);
    sparkle.startLifetime = look.lifetime;
    sparkle.startSpeedMin = look.speedMin;
    sparkle.startSpeedMax = look.speedMax;
    sparkle.startSize = look.size;
    sparkle.startColor = {1, 0.95f, 0.6f, 1};
    sparkle.endColor = {1, 1, 1, 0};
    sparkle.sortingOrder = sortingOrder;
    // Needs the particle system added to the root above, whose duration sets when the root goes.
    // Keep look.seconds no shorter than the lifetimes: the big burst lasts 1.0 s against 0.8 for
    // sparkles, 0.5 for the glow and 0.9 for stars, so nothing is cut off.
    root->addComponent<AutoDestroyParticles>();
    auto& sound = root->addComponent<engine::AudioSource>();
    sound.clip = engine::AudioClip::loadEffect(*look.sound);
    sound.volume = look.volume;
    sound.playOnAwake = true;

    engine::ObjectHandle glow = engine::createObject("Glow", root);
    auto& flash = burst(glow, kGlow, 1, look.glowSeconds);
    flash.startLifetime = look.glowLifetime;
    // Zero speed keeps the single glow particle at the centre while the sparkles fly outward.
    flash.startSpeedMin = flash.startSpeedMax = 0;
    flash.startSize = look.glowSize;
    flash.startColor = {1, 1, 0.85f, look.glowAlpha};
    flash.endColor = {1, 1, 1, 0};
    // One order lower, so the glow does not cover the sparkles.
    flash.sortingOrder = sortingOrder - 1;
    return root;
}

}  // namespace

engine::ObjectHandle sparklesTemplate(int sortingOrder) {
    engine::ObjectHandle root =
        burstTemplate({"Sparkles", 16, 1.0f, 0.8f, 1.5f, 3.5f, 0.7f, &kTwinkle, 0.6f, 0.6f, 0.5f, 2.6f, 0.9f},
                      sortingOrder);
    // A child of the root, so the stars are copied and removed together with it.
    engine::ObjectHandle stars = engine::createObject("Stars", root);
    auto& star = burst(stars, kStar, 8, 1.0f);
    star.startLifetime = 0.9f;
    star.startSpeedMin = 2.5f;
    star.startSpeedMax = 4.5f;
    star.startSize = 0.5f;
    star.gravityModifier = 0.25f;
    star.endColor = {1, 1, 1, 0};
    star.sortingOrder = sortingOrder;
    return root;
}

engine::ObjectHandle tapSparklesTemplate(int sortingOrder) {
    return burstTemplate({"TapSparkles", 8, 0.7f, 0.55f, 1.0f, 2.2f, 0.45f, &kTapTwinkle, 0.5f, 0.4f, 0.35f, 1.2f, 0.6f},
                         sortingOrder);
}

const std::vector<std::string>& sparkleSprites() {
    // Must name each sprite that burst is given; a new one belongs here too.
    static const std::vector<std::string> sprites{kSparkle, kGlow, kStar};
    return sprites;
}

const std::string& sparkleSound() { return kTwinkle; }
const std::string& tapSparkleSound() { return kTapTwinkle; }

}  // namespace game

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

const std::string kSparkle = "fx/sparkle";
const std::string kGlow = "fx/glow";
const std::string kStar = "fx/star";
const std::string kTwinkle = "sfx/sparkle";

engine::ParticleSystem& burst(engine::ObjectHandle o, const std::string& sprite, int count, float seconds) {
    auto& p = o->addComponent<engine::ParticleSystem>();
    p.loop = false;
    p.duration = seconds;
    p.emissionRate = 0;
    p.burstCount = count;
    p.sprite = engine::Sprite::load(sprite);
    return p;
}

}  // namespace

engine::ObjectHandle sparklesTemplate(int sortingOrder) {
    engine::ObjectHandle root = engine::createTemplate("Sparkles");
    auto& sparkle = burst(root, kSparkle, 16, 1.0f);
    sparkle.startLifetime = 0.8f;
    sparkle.startSpeedMin = 1.5f;
    sparkle.startSpeedMax = 3.5f;
    sparkle.startSize = 0.7f;
    sparkle.startColor = {1, 0.95f, 0.6f, 1};
    sparkle.endColor = {1, 1, 1, 0};
    sparkle.sortingOrder = sortingOrder;
    root->addComponent<AutoDestroyParticles>();
    auto& twinkle = root->addComponent<engine::AudioSource>();
    twinkle.clip = engine::AudioClip::loadEffect(kTwinkle);
    twinkle.volume = 0.6f;
    twinkle.playOnAwake = true;

    engine::ObjectHandle glow = engine::createObject("Glow", root);
    auto& flash = burst(glow, kGlow, 1, 0.6f);
    flash.startLifetime = 0.5f;
    flash.startSpeedMin = flash.startSpeedMax = 0;
    flash.startSize = 2.6f;
    flash.startColor = {1, 1, 0.85f, 0.9f};
    flash.endColor = {1, 1, 1, 0};
    flash.sortingOrder = sortingOrder - 1;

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

const std::vector<std::string>& sparkleSprites() {
    static const std::vector<std::string> sprites{kSparkle, kGlow, kStar};
    return sprites;
}

const std::string& sparkleSound() { return kTwinkle; }

}  // namespace game

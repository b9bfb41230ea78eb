// SPDX-License-Identifier: MIT
// Particle systems and the frame animator.
#include "resources.h"
#include "engine/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/app.h"
#include "engine/draw.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/random.h"

namespace engine {

namespace {
// Fixed steps add up to a hair under a whole number of seconds or frames; this keeps a
// boundary that has been reached from being missed.
constexpr double kEpsilon = 1e-6;

// Does not clamp t; draw passes a value already held within 0 to 1.
Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

// ---- ParticleSystem ----

void ParticleSystem::play() {
    run_.emitting = true;
    run_.time = 0;
    run_.emitted = 0;
    emit(burstCount);
    // Without a loop or a duration no cycle would ever end in advance, so only the burst is
    // emitted.
    if (!loop && duration <= 0) run_.emitting = false;
}

// Live particles stay and keep ageing in advance until their lifetime runs out.
void ParticleSystem::stop() { run_.emitting = false; }

void ParticleSystem::clear() { run_.particles.clear(); }

void ParticleSystem::onEnable() {
    if (playOnAwake) play();
}

void ParticleSystem::update() { advance(deltaTime()); }

void ParticleSystem::emit(int count) {
    if (count <= 0) return;
    Vec3 origin = gameObject().position();
    for (int i = 0; i < count && static_cast<int>(run_.particles.size()) < maxParticles; ++i) {
        // 90 degrees points along +y, so a spread of 30 gives angles from 75 to 105.
        float angle = degToRad(90 + random::range(-spreadAngle / 2, spreadAngle / 2));
        float speed = random::range(startSpeedMin, startSpeedMax);
        Particle p;
        p.position = origin;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0};
        p.lifetime = startLifetime;
        run_.particles.push_back(p);
    }
}

void ParticleSystem::advance(double dt) {
    Vec2 g = physics::gravity() * gravityModifier;
    auto fdt = static_cast<float>(dt);
    for (Particle& p : run_.particles) {
        p.age += fdt;
        // Velocity changes before position, so this step's gravity already affects the move.
        // Particles emitted further down start at age 0 and first move on the next call.
        p.velocity += Vec3{g.x * fdt, g.y * fdt, 0};
        p.position += p.velocity * fdt;
    }
    std::erase_if(run_.particles, [](const Particle& p) { return p.age >= p.lifetime - kEpsilon; });
    if (!run_.emitting) return;
    run_.time += dt;
    // Each pass settles one cycle, so a long step can finish several. With duration 1, rate 10, 9
    // emitted and time reaching 1.05, the first pass emits the tenth particle, then carries 0.05
    // over and fires the next burst; the second finds nothing due and leaves.
    for (;;) {
        bool cycleOver = duration > 0 && run_.time >= duration - kEpsilon;
        double upTo = cycleOver ? duration : run_.time;
        auto due = static_cast<long long>(std::floor(emissionRate * upTo + kEpsilon));
        if (due > run_.emitted) {
            emit(static_cast<int>(due - run_.emitted));
            // Counts what was due, not what fitted under maxParticles, so particles dropped at the
            // cap are not made up later.
            run_.emitted = due;
        }
        if (!cycleOver) break;
        if (!loop) {
            run_.emitting = false;
            break;
        }
        // A cycle may end up to kEpsilon early, which would leave a slightly negative time.
        run_.time = std::max(0.0, run_.time - duration);
        run_.emitted = 0;
        emit(burstCount);
    }
}

void ParticleSystem::draw(DrawContext& dc) const {
    float h = startSize * dc.pixelsPerWorldUnit;
    float w = h;
    if (sprite) {
        const Rect& r = sprite.data().region;
        // Keeps the sprite's proportions: a 32 by 16 region is drawn twice as wide as high. A
        // region without height stays square.
        if (r.h > 0) w = h * r.w / r.h;
    }
    for (const Particle& p : run_.particles) {
        DrawItem item;
        item.kind = sprite ? DrawKind::Sprite : DrawKind::Rect;
        if (sprite) {
            item.texture = detail::textureOf(sprite.data());
            item.source = sprite.data().region;
        }
        Vec2 at = dc.toPixels(p.position);
        item.dest = {at.x - w / 2, at.y - h / 2, w, h};
        item.color = lerp(startColor, endColor, p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f);
        item.order = sortingOrder;
        item.depth = p.position.z;
        item.sequence = dc.sequence;
        dc.list.world.push_back(item);
    }
}

// ---- Animator ----

void Animator::restart() {
    time_ = 0;
    frame_ = 0;
    // When inactive, the first frame is shown by onEnable instead.
    if (isActiveAndEnabled()) show();
}

void Animator::onEnable() { show(); }

void Animator::update() {
    if (frames.empty()) return;
    time_ += deltaTime();
    auto n = static_cast<long long>(frames.size());
    // A frame rate of zero or less holds the first frame. With 4 frames and k at 5, looping shows
    // frame 1, while a single run stays on frame 3.
    auto k = frameRate > 0 ? static_cast<long long>(std::floor(time_ * frameRate + kEpsilon)) : 0;
    frame_ = static_cast<int>(loop ? k % n : std::min(k, n - 1));
    show();
}

void Animator::show() {
    if (frames.empty()) return;
    // The list may have become shorter since frame_ was set.
    frame_ = std::clamp(frame_, 0, static_cast<int>(frames.size()) - 1);
    GameObject* shown = &gameObject();
    if (!target.empty()) shown = gameObject().child(target).get();
    if (!shown) return;
    // An unset entry in frames leaves the previous sprite showing.
    if (auto* r = shown->getComponent<SpriteRenderer>(); r && frames[static_cast<size_t>(frame_)])
        r->sprite = frames[static_cast<size_t>(frame_)];
}

}  // namespace engine

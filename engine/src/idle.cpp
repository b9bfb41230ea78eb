// SPDX-License-Identifier: MIT
// What a frame has scheduled, and when a pass can be still (see idle.h).
#include "idle.h"

#include <algorithm>

#include "delayed_calls.h"
#include "frame_clock.h"
#include "host.h"
#include "object_store.h"
#include "physics_world.h"
#include "removals.h"
#include "routine_system.h"
#include "run_state.h"
#include "scene_loading.h"
#include "systems.h"
#include "engine/app.h"
#include "engine/particles.h"
#include "engine/physics.h"

namespace engine::detail {

namespace {

// How long the picture must hold before passes go still: timers that update() polls and
// that end within this after the last change (a press catcher, a short hold) still end on
// time; longer ones ask for their own wake-up.
constexpr double kSettleSeconds = 0.5;

bool sameItem(const DrawItem& a, const DrawItem& b) {
    return a.kind == b.kind && a.texture == b.texture && a.source == b.source && a.dest == b.dest &&
           a.pivot == b.pivot && a.rotation == b.rotation && a.flipX == b.flipX && a.color == b.color &&
           a.text == b.text && a.fontSize == b.fontSize && a.align == b.align;
}

bool sameLayer(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameItem);
}

bool samePicture(const DrawList& a, const DrawList& b) {
    return a.width == b.width && a.height == b.height && a.clear == b.clear && sameLayer(a.world, b.world) &&
           sameLayer(a.ui, b.ui) && sameLayer(a.gui, b.gui);
}

void earliest(std::optional<double>& at, double t) { at = at ? std::min(*at, t) : t; }

}  // namespace

std::optional<double> nextScheduled() {
    const double now = clock().now;
    std::optional<double> at;
    const SceneSystem& loads = scenes();
    if (loads.pendingLoad || !loads.backgroundLoads.empty() || loads.releaseSpritesDue || loads.releaseUnheldDue ||
        loads.uploading) return now;
    if (tweensRunning()) return now;
    for (const Handle<Rigidbody2D>& h : physics().bodies) {
        const Rigidbody2D* b = h.get();
        if (b && b->isActiveAndEnabled() &&
            (b->velocity != Vec2{} || b->angularVelocity != 0 || (!b->isKinematic && b->gravityScale != 0)))
            return now;
    }
    for (const Handle<Component>& h : world().kinds.animated) {
        const Component* comp = h.get();
        if (!comp || !comp->isActiveAndEnabled()) continue;
        if (const auto* p = dynamic_cast<const ParticleSystem*>(comp); p && p->isPlaying()) return now;
        if (const auto* a = dynamic_cast<const Animator*>(comp);
            a && a->frames.size() > 1 && (a->loop || a->frame() + 1 < static_cast<int>(a->frames.size())))
            return now;
    }
    for (const RoutineSlot& s : routines().slots)
        if (!s.stopped && s.coroutine) earliest(at, s.coroutine.promise().wakeTime);
    for (const DelayedCall& d : delayedCalls().calls)
        if (d.call) earliest(at, d.due);
    for (const PendingRemoval& r : removals().pending) earliest(at, r.due);
    if (const IdleState& idle = idleState(); !idle.wakeAt.empty()) earliest(at, *idle.wakeAt.begin());
    return at;
}

namespace {
// Settled for a while and nothing due now: a pass would find nothing to do.
bool nothingDue(const IdleState& idle) {
    const double now = clock().now;
    if (!idle.settledSince || now - *idle.settledSince < kSettleSeconds) return false;
    std::optional<double> next = nextScheduled();
    constexpr double kTimeEpsilon = 1e-9;
    return !next || *next > now + kTimeEpsilon;
}
}  // namespace

bool stillPass() {
    IdleState& idle = idleState();
    if (idle.wakeSoon.exchange(false) || std::exchange(idle.changed, false)) return false;
    return nothingDue(idle);
}

bool stillNext() {
    const IdleState& idle = idleState();
    return !idle.wakeSoon && !idle.changed && nothingDue(idle);
}

void noteChange() { idleState().changed = true; }

void noteDrawn(const DrawList& list, double now) {
    IdleState& idle = idleState();
    if (samePicture(list, idle.lastDrawn)) {
        if (!idle.settledSince) idle.settledSince = now;
        return;
    }
    idle.settledSince.reset();
    idle.lastDrawn = list;
}

}  // namespace engine::detail

namespace engine {

void wakeAt(double gameTime) {
    // Every one is kept: an earlier one asked for later must not drop a later one asked before.
    detail::idleState().wakeAt.insert(gameTime);
}

void wakeSoon() {
    if (!detail::engineRunning()) return;
    detail::idleState().wakeSoon = true;
    detail::backend().wake();
}

}  // namespace engine

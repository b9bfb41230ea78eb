// SPDX-License-Identifier: MIT
#include "component_kinds.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "object_store.h"
#include "physics_world.h"

namespace engine::detail {

namespace {

enum Kind : uint8_t { Body = 1, Collider = 2, CameraKind = 4, CanvasKind = 8, Label = 16, Animated = 32 };

uint8_t kindsOf(const Component& c) {
    return (dynamic_cast<const Rigidbody2D*>(&c) ? Body : 0) | (dynamic_cast<const Collider2D*>(&c) ? Collider : 0) |
           (dynamic_cast<const Camera*>(&c) ? CameraKind : 0) | (dynamic_cast<const Canvas*>(&c) ? CanvasKind : 0) |
           (dynamic_cast<const Text*>(&c) ? Label : 0) |
           (dynamic_cast<const Animator*>(&c) || dynamic_cast<const ParticleSystem*>(&c) ? Animated : 0);
}

template <class T>
void dropEmpty(std::vector<Handle<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Handle<T>& h) { return !h.valid(); }), list.end());
}

}  // namespace

void registerKinds(Component& c) {
    ComponentKinds& kinds = world().kinds;
    // Most components are none of these kinds: one lookup per component, the casts once per class.
    auto [it, isNew] = kinds.kindsOfClass.try_emplace(std::type_index(typeid(c)), 0);
    if (isNew) it->second = kindsOf(c);
    const uint8_t k = it->second;
    if (k == 0) return;
    // The kind is known, so a plain cast gives the typed handle. Collider2D is only a base
    // (its shapes are the Behaviours), so its handle comes through the checked call.
    if (k & Body) physics().bodies.push_back(static_cast<Rigidbody2D&>(c).handle());
    if (k & Collider) physics().colliders.push_back(c.handle<Collider2D>());
    if (k & CameraKind) kinds.cameras.push_back(static_cast<Camera&>(c).handle());
    if (k & CanvasKind) kinds.canvases.push_back(static_cast<Canvas&>(c).handle());
    // RichText is a Text: its handle comes through the checked call.
    if (k & Label) kinds.labels.push_back(c.handle<Text>());
    if (k & Animated) kinds.animated.push_back(c.handle());
}

void compactKinds() {
    ComponentKinds& kinds = world().kinds;
    dropEmpty(physics().bodies);
    dropEmpty(physics().colliders);
    dropEmpty(kinds.cameras);
    dropEmpty(kinds.canvases);
    dropEmpty(kinds.labels);
    dropEmpty(kinds.animated);
}

}  // namespace engine::detail

// SPDX-License-Identifier: MIT
#pragma once
// The physics world of a run: gravity, and the bodies it moves and the colliders it tests,
// each list in creation order. Components join it when they are added (component_kinds.cpp);
// a removed one's handle goes empty and is dropped at the end of the frame (physics.cpp).
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"

namespace engine {
class Rigidbody2D;
class Collider2D;
}  // namespace engine

namespace engine::detail {

struct PhysicsWorld {
    Vec2 gravity{0, -9.81f};
    std::vector<Handle<Rigidbody2D>> bodies;
    std::vector<Handle<Collider2D>> colliders;
};

PhysicsWorld& physics();

// Moves every active body by its velocity, gravity pulling the ones that are not kinematic.
void stepPhysics(double dt);
// The front-most enabled collider on an active object under a world point, or nullptr.
Collider2D* frontmostColliderAt(Vec2 world);

}  // namespace engine::detail

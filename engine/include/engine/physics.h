// SPDX-License-Identifier: MIT
#pragma once
// A little 2D physics: rigid bodies that move under velocity and gravity, colliders that
// take presses and ray casts. There is no collision response.
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Rigidbody2D : public Behaviour<Rigidbody2D> {
public:
    Vec2 velocity;
    float gravityScale = 1;
    float angularVelocity = 0;  // degrees per second
    bool isKinematic = false;   // kinematic bodies ignore gravity but still move by velocity
};

// Base of the 2D colliders. Shapes are in the object's local space (offset, size, radius,
// points), placed by its world position, z rotation and scale.
class Collider2D : public Component {
public:
    Vec2 offset;
    // Whether the world point lies inside the shape.
    virtual bool overlapPoint(Vec2 world) const = 0;
    // Distance along a ray (origin, unit direction) to the shape's edge, if it is hit
    // within maxDistance; 0 when the origin is inside.
    virtual std::optional<float> raycast(Vec2 origin, Vec2 direction, float maxDistance) const = 0;
};

class BoxCollider2D : public Behaviour<BoxCollider2D, Collider2D> {
public:
    Vec2 size{1, 1};
    bool overlapPoint(Vec2 world) const override;
    std::optional<float> raycast(Vec2 origin, Vec2 direction, float maxDistance) const override;
};

class CircleCollider2D : public Behaviour<CircleCollider2D, Collider2D> {
public:
    float radius = 0.5f;
    bool overlapPoint(Vec2 world) const override;
    std::optional<float> raycast(Vec2 origin, Vec2 direction, float maxDistance) const override;
};

class PolygonCollider2D : public Behaviour<PolygonCollider2D, Collider2D> {
public:
    std::vector<Vec2> points;  // a simple polygon, in order
    bool overlapPoint(Vec2 world) const override;
    std::optional<float> raycast(Vec2 origin, Vec2 direction, float maxDistance) const override;
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;  // valid for this frame only
    Vec2 point;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

namespace physics {
Vec2 gravity();
void setGravity(Vec2 g);
// The first enabled collider on an active object hit by the ray. A zero direction tests the
// origin point alone (the front-most collider containing it).
RaycastHit2D raycast(Vec2 origin, Vec2 direction, float maxDistance = 1e9f);
}  // namespace physics

}  // namespace engine

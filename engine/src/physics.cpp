// SPDX-License-Identifier: MIT
// Rigid bodies moved by semi-implicit Euler, and point and ray tests against colliders.
// Scenes hold a handful of colliders, so every query walks them all.
#include "engine/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "physics_world.h"
#include "engine/object.h"
#include "engine/sprite.h"

namespace engine {

namespace detail {

void stepPhysics(double dt) {
    const float step = static_cast<float>(dt);
    const Vec2 gravity = physics().gravity;
    for (const Handle<Rigidbody2D>& h : physics().bodies) {
        Rigidbody2D* body = h.get();
        if (!body || !body->isActiveAndEnabled()) continue;
        if (!body->isKinematic) body->velocity = body->velocity + gravity * (body->gravityScale * step);
        GameObject& o = body->gameObject();
        Vec2 move = body->velocity * step;
        // A body at rest leaves the transform alone, so it does not cut short a tween.
        if (move.x != 0 || move.y != 0) o.setPosition(o.position() + Vec3(move.x, move.y, 0));
        if (body->angularVelocity != 0) {
            Vec3 e = o.localEulerAngles();
            e.z += body->angularVelocity * step;
            o.setLocalEulerAngles(e);
        }
    }
}

}  // namespace detail

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

Vec2 rotate(Vec2 v, float cs, float sn) { return {v.x * cs - v.y * sn, v.x * sn + v.y * cs}; }

// Slack on edge tests, so a point on an edge still counts after rotation round-off.
float slack(float extent) { return 1e-5f * (1 + std::abs(extent)); }

Vec2 unit(Vec2 d) {
    float len = d.length();
    return len > 0 ? d * (1 / len) : Vec2{};
}

// The collider's placement in the world: its object's position, z rotation and scale.
struct Placement {
    Vec2 position;
    Vec2 scale;
    float cs = 1, sn = 0;

    explicit Placement(const Collider2D& c) {
        const GameObject& o = c.gameObject();
        position = o.position().xy();
        Vec3 s = o.lossyScale();
        scale = {s.x, s.y};
        float r = degToRad(o.eulerAngles().z);
        cs = std::cos(r);
        sn = std::sin(r);
    }
    Vec2 toWorld(Vec2 local) const { return position + rotate({local.x * scale.x, local.y * scale.y}, cs, sn); }
    // Into the object's rotated frame around a centre, in world units (scale not undone).
    Vec2 toFrame(Vec2 world, Vec2 centre) const { return rotate(world - centre, cs, -sn); }
    Vec2 dirToFrame(Vec2 dir) const { return rotate(dir, cs, -sn); }
};

// Ray against a segment. A ray running along a segment is left to the neighbouring edge,
// which it meets at their shared corner.
std::optional<float> raySegment(Vec2 o, Vec2 d, Vec2 a, Vec2 b) {
    Vec2 e = b - a;
    float denom = cross(d, e);
    if (std::abs(denom) <= 1e-7f * e.length()) return std::nullopt;
    Vec2 ao = a - o;
    float t = cross(ao, e) / denom;
    float u = cross(ao, d) / denom;
    const float eps = 1e-6f;
    if (t < 0 || u < -eps || u > 1 + eps) return std::nullopt;
    return t;
}

std::optional<float> withinReach(std::optional<float> t, float maxDistance) {
    if (t && *t <= maxDistance) return t;
    return std::nullopt;
}

// The order in which overlapping colliders take a press: nearer z, then the higher sorting
// order of the object's sprite, then the newer one. True when a is in front of b; index is
// the collider's place in creation order.
bool inFront(const Collider2D& a, size_t indexA, const Collider2D& b, size_t indexB) {
    float za = a.gameObject().position().z, zb = b.gameObject().position().z;
    if (za != zb) return za < zb;
    auto order = [](const Collider2D& c) {
        const auto* sr = c.gameObject().getComponent<SpriteRenderer>();
        return sr ? sr->sortingOrder : 0;
    };
    int oa = order(a), ob = order(b);
    if (oa != ob) return oa > ob;
    return indexA > indexB;
}

}  // namespace

// ---- box ----

bool BoxCollider2D::overlapPoint(Vec2 world) const {
    Placement p(*this);
    Vec2 centre = p.toWorld(offset);
    Vec2 local = p.toFrame(world, centre);
    float hx = std::abs(size.x * p.scale.x) / 2, hy = std::abs(size.y * p.scale.y) / 2;
    return std::abs(local.x) <= hx + slack(hx) && std::abs(local.y) <= hy + slack(hy);
}

std::optional<float> BoxCollider2D::raycast(Vec2 origin, Vec2 direction, float maxDistance) const {
    if (overlapPoint(origin)) return maxDistance >= 0 ? std::optional<float>(0.0f) : std::nullopt;
    Vec2 dir = unit(direction);
    if (dir == Vec2{}) return std::nullopt;
    Placement p(*this);
    Vec2 centre = p.toWorld(offset);
    Vec2 o = p.toFrame(origin, centre);
    Vec2 d = p.dirToFrame(dir);
    float h[2] = {std::abs(size.x * p.scale.x) / 2, std::abs(size.y * p.scale.y) / 2};
    float os[2] = {o.x, o.y}, ds[2] = {d.x, d.y};
    float tmin = -kInf, tmax = kInf;
    for (int i = 0; i < 2; ++i) {
        if (std::abs(ds[i]) < 1e-9f) {
            if (std::abs(os[i]) > h[i] + slack(h[i])) return std::nullopt;
            continue;
        }
        float t1 = (-h[i] - os[i]) / ds[i], t2 = (h[i] - os[i]) / ds[i];
        tmin = std::max(tmin, std::min(t1, t2));
        tmax = std::min(tmax, std::max(t1, t2));
    }
    if (tmin < 0 || tmin > tmax + slack(tmax)) return std::nullopt;
    return withinReach(tmin, maxDistance);
}

// ---- circle ----

namespace {
struct WorldCircle {
    Vec2 centre;
    float radius;
};
WorldCircle worldCircle(const CircleCollider2D& c) {
    Placement p(c);
    float s = std::max(std::abs(p.scale.x), std::abs(p.scale.y));
    return {p.toWorld(c.offset), std::abs(c.radius) * s};
}
}  // namespace

bool CircleCollider2D::overlapPoint(Vec2 world) const {
    WorldCircle w = worldCircle(*this);
    return (world - w.centre).length() <= w.radius + slack(w.radius);
}

std::optional<float> CircleCollider2D::raycast(Vec2 origin, Vec2 direction, float maxDistance) const {
    if (overlapPoint(origin)) return maxDistance >= 0 ? std::optional<float>(0.0f) : std::nullopt;
    Vec2 dir = unit(direction);
    if (dir == Vec2{}) return std::nullopt;
    WorldCircle w = worldCircle(*this);
    Vec2 m = origin - w.centre;
    float b = dot(m, dir);
    if (b > 0) return std::nullopt;  // outside and heading away
    float disc = b * b - (dot(m, m) - w.radius * w.radius);
    if (disc < 0) return std::nullopt;
    return withinReach(std::max(0.0f, -b - std::sqrt(disc)), maxDistance);
}

// ---- polygon ----

namespace {
std::vector<Vec2> worldPoints(const PolygonCollider2D& c) {
    Placement p(c);
    std::vector<Vec2> out;
    out.reserve(c.points.size());
    for (Vec2 pt : c.points) out.push_back(p.toWorld(c.offset + pt));
    return out;
}

float segmentDistance(Vec2 q, Vec2 a, Vec2 b) {
    Vec2 e = b - a;
    float len2 = dot(e, e);
    float t = len2 > 0 ? std::clamp(dot(q - a, e) / len2, 0.0f, 1.0f) : 0.0f;
    return (q - (a + e * t)).length();
}

bool polygonContains(const std::vector<Vec2>& pts, Vec2 q) {
    if (pts.size() < 3) return false;
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        Vec2 a = pts[j], b = pts[i];
        if (segmentDistance(q, a, b) <= slack((b - a).length())) return true;
        // Even-odd crossings of a ray towards +x; works for concave shapes.
        if ((a.y > q.y) != (b.y > q.y)) {
            float x = a.x + (q.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (q.x < x) inside = !inside;
        }
    }
    return inside;
}
}  // namespace

bool PolygonCollider2D::overlapPoint(Vec2 world) const { return polygonContains(worldPoints(*this), world); }

std::optional<float> PolygonCollider2D::raycast(Vec2 origin, Vec2 direction, float maxDistance) const {
    std::vector<Vec2> pts = worldPoints(*this);
    if (pts.size() < 3) return std::nullopt;
    if (polygonContains(pts, origin)) return maxDistance >= 0 ? std::optional<float>(0.0f) : std::nullopt;
    Vec2 dir = unit(direction);
    if (dir == Vec2{}) return std::nullopt;
    std::optional<float> best;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
        if (auto t = raySegment(origin, dir, pts[j], pts[i]); t && (!best || *t < *best)) best = t;
    return withinReach(best, maxDistance);
}

// ---- queries ----

namespace physics {

Vec2 gravity() { return detail::physics().gravity; }
void setGravity(Vec2 g) { detail::physics().gravity = g; }

RaycastHit2D raycast(Vec2 origin, Vec2 direction, float maxDistance) {
    const auto& colliders = detail::physics().colliders;
    Vec2 dir = unit(direction);
    RaycastHit2D best;
    size_t bestIndex = 0;
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider2D* col = colliders[i].get();
        if (!col || !col->isActiveAndEnabled()) continue;
        std::optional<float> t;
        if (dir == Vec2{}) {
            if (col->overlapPoint(origin)) t = 0.0f;
        } else {
            t = col->raycast(origin, dir, maxDistance);
        }
        if (!t) continue;
        bool better = !best || *t < best.distance ||
                      (*t == best.distance && inFront(*col, i, *best.collider, bestIndex));
        if (!better) continue;
        best.collider = col;
        best.distance = *t;
        best.point = origin + dir * *t;
        bestIndex = i;
    }
    return best;
}

}  // namespace physics

namespace detail {
Collider2D* frontmostColliderAt(Vec2 world) { return physics::raycast(world, {}).collider; }
}  // namespace detail

}  // namespace engine

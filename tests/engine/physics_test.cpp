// SPDX-License-Identifier: MIT
// Colliders (point and ray tests under the object's transform), the front-most rule that
// decides which object takes a press, and bodies moved by gravity and velocity.
#include "engine/physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/testing/harness.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "engine/testing/inspect.h"

namespace engine {
namespace {

using Shape = std::function<void(GameObject&)>;

// Returns a callable rather than a collider, so a case table can name a shape before its object
// exists; the test then applies it with shape(*o). Size and offset are captured by value and stay
// valid after this call returns.
Shape box(Vec2 size, Vec2 offset = {}) {
    return [=](GameObject& o) {
        auto& c = o.addComponent<BoxCollider2D>();
        c.size = size;
        c.offset = offset;
    };
}
// The radius is in the object's local units. The cases expect the larger scale axis to apply in
// every direction: radius 0.5 under scale {1, 3, 1} also reaches 1.5 along x.
Shape circle(float radius, Vec2 offset = {}) {
    return [=](GameObject& o) {
        auto& c = o.addComponent<CircleCollider2D>();
        c.radius = radius;
        c.offset = offset;
    };
}
// The points are copied into the component, so one Shape can be applied to several objects. An
// outline does not repeat its first point: the closing edge of kU from {0, 3} to {0, 0} still
// counts, and a ray from {-1, 2} along +x is expected to meet it at distance 1.
Shape polygon(std::vector<Vec2> points, Vec2 offset = {}) {
    return [=](GameObject& o) {
        auto& c = o.addComponent<PolygonCollider2D>();
        c.points = points;
        c.offset = offset;
    };
}

// A U opening upwards: the notch between the arms is outside.
const std::vector<Vec2> kU = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};

// The defaults mean the origin, no rotation, scale one and no parent, so a row can say {} and name
// just what differs. Rotation is in degrees about z.
struct Placement {
    Vec3 position;
    float rotation = 0;
    Vec3 scale = Vec3::one();
    Vec3 parentScale = Vec3::one();  // other than one: the object sits under a scaled parent
};

// GoogleTest builds a new fixture for each test, so each test has its own Harness. The cases
// inside one table test share it, which is why the loops destroy their objects before the next
// case.
class PhysicsTest : public ::testing::Test {
protected:
    testing::Harness h;

    // Position is set in world space and scale in local space, so a scaled parent enlarges the
    // shape without moving the object. The returned handle is the child; a parent made here is
    // reached through parent().
    ObjectHandle place(const Placement& at, const std::string& name = "obj") {
        ObjectHandle parent;
        // Without a parent scale the object stays a root, so the cleanup can tell from parent()
        // which object to destroy.
        if (!(at.parentScale == Vec3::one())) {
            parent = createObject("parent");
            parent->setLocalScale(at.parentScale);
        }
        ObjectHandle o = createObject(name, parent);
        o->setPosition(at.position);
        o->setEulerAngles({0, 0, at.rotation});
        o->setLocalScale(at.scale);
        return o;
    }
};

// The points are in world space, so a row's expectation includes the offset, rotation and scale of
// its placement.
struct OverlapCase {
    const char* name;
    Placement at;
    Shape shape;
    std::vector<std::pair<Vec2, bool>> points;  // world point, inside
};

TEST_F(PhysicsTest, OverlapPointFollowsShapeAndTransform) {
    // Points on an edge count as inside: the 2 by 1 box at {1, 1} spans x 0 to 2 and y 0.5 to 1.5,
    // so {2, 1.5} is in. The 2 by 2 box turned by 45 degrees has its corners on the axes at 1.414,
    // so 1.4 is in and 1.5 out, while {0.9, 0.9} lies 1.27 along the diagonal, past the side at 1.
    // The offset turns and mirrors with the object: {2, 0} at 90 degrees puts the box centre at
    // {0, 2}.
    const std::vector<OverlapCase> cases = {
        {"box", {{1, 1, 0}}, box({2, 1}),
         {{{1.9f, 1.4f}, true}, {{2, 1.5f}, true}, {{0, 0.5f}, true}, {{2.01f, 1}, false}, {{1, 1.6f}, false}}},
        {"box offset", {}, box({1, 1}, {1, 0}), {{{1.4f, 0}, true}, {{0.5f, 0}, true}, {{0.4f, 0}, false}}},
        {"box rotated 45", {{0, 0, 0}, 45}, box({2, 2}),
         {{{1.4f, 0}, true}, {{0, -1.4f}, true}, {{0.9f, 0.9f}, false}, {{1.5f, 0}, false}}},
        {"box rotated 90 with offset", {{0, 0, 0}, 90}, box({4, 1}, {2, 0}),
         {{{0, 3.9f}, true}, {{0.5f, 2}, true}, {{2, 0}, false}, {{0, -0.5f}, false}}},
        {"box scaled", {{0, 0, 0}, 0, {2, 3, 1}}, box({1, 1}), {{{0.9f, 1.4f}, true}, {{1.1f, 0}, false}}},
        {"box mirrored", {{0, 0, 0}, 0, {-1, 1, 1}}, box({1, 1}, {1, 0}), {{{-1, 0}, true}, {{1, 0}, false}}},
        {"circle", {{2, 0, 0}}, circle(1), {{{3, 0}, true}, {{2.7f, 0.7f}, true}, {{2.8f, 0.8f}, false}}},
        {"circle scaled by its larger axis", {{0, 0, 0}, 0, {1, 3, 1}}, circle(0.5f),
         {{{1.5f, 0}, true}, {{0, -1.4f}, true}, {{1.6f, 0}, false}}},
        {"circle offset rotated", {{0, 0, 0}, 90}, circle(0.5f, {1, 0}), {{{0, 1}, true}, {{1, 0}, false}}},
        {"circle under scaled parent", {{0, 0, 0}, 0, Vec3::one(), {2, 2, 1}}, circle(0.5f),
         {{{0.95f, 0}, true}, {{1.05f, 0}, false}}},
        {"concave polygon", {}, polygon(kU),
         {{{0.5f, 2}, true}, {{1.5f, 0.5f}, true}, {{1.5f, 2}, false}, {{1.5f, 1}, true}, {{0, 0}, true},
          {{1, 2.5f}, true}, {{3.1f, 0.5f}, false}, {{-0.1f, 3}, false}}},
        {"polygon offset rotated", {{0, 0, 0}, 90}, polygon({{0, 0}, {1, 0}, {0, 1}}, {1, 0}),
         {{{-0.2f, 1.3f}, true}, {{0.2f, 1.3f}, false}, {{1.3f, 0.2f}, false}}},
        {"polygon scaled and moved", {{5, 5, 0}, 0, {2, 2, 1}}, polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}),
         {{{6.9f, 6.9f}, true}, {{7, 7}, true}, {{5.5f, 4.9f}, false}}},
    };
    for (const OverlapCase& tc : cases) {
        ObjectHandle o = place(tc.at);
        // The collider is queried with no frame run in between, so the test has to work from the
        // transform as it is now.
        tc.shape(*o);
        // Asking for the base type finds whichever of the three shapes the case added.
        const Collider2D& col = *o->getComponent<Collider2D>();
        for (auto [p, inside] : tc.points)
            EXPECT_EQ(col.overlapPoint(p), inside) << tc.name << " at (" << p.x << ", " << p.y << ")";
        // Destroying just the child would leave its scaled parent in the world for the following
        // cases.
        destroyNow(o->parent() ? o->parent() : o);
    }
}

// An empty distance means the ray must miss. The directions in the table have unit length, so the
// distances are world units.
struct RayCase {
    const char* name;
    Placement at;
    Shape shape;
    Vec2 origin, direction;
    float maxDistance;
    std::optional<float> distance;
};

TEST_F(PhysicsTest, ColliderRaycastGivesDistanceToFirstEdge) {
    // Serves twice: it is half the diagonal of a 2 by 2 box, and dividing by it gives {1, 1} unit
    // length.
    const float diag = std::sqrt(2.0f);
    // The box rows start 5 left of centre and meet the side at x = -1 after 4, so a reach of 3.9
    // misses. A start inside gives 0. The scaled and offset box is centred at 2 and 2 wide, so a
    // ray from x = 5 going left stops at 3, after 2. The ray down into the U passes between the
    // arm tops at y = 3 and hits the notch floor at y = 1, which is 4 below its start. The slanted
    // ray starts 3 * 1.414 from the circle's centre and stops one radius short.
    const std::vector<RayCase> cases = {
        {"box ahead", {}, box({2, 2}), {-5, 0}, {1, 0}, 100, 4.0f},
        {"box beyond reach", {}, box({2, 2}), {-5, 0}, {1, 0}, 3.9f, std::nullopt},
        {"box behind", {}, box({2, 2}), {-5, 0}, {-1, 0}, 100, std::nullopt},
        {"box passed by", {}, box({2, 2}), {-5, 1.1f}, {1, 0}, 100, std::nullopt},
        {"box grazed along its edge", {}, box({2, 2}), {-5, 1}, {1, 0}, 100, 4.0f},
        {"box from inside", {}, box({2, 2}), {0.5f, 0.5f}, {1, 0}, 100, 0.0f},
        {"box rotated hits its corner", {{0, 0, 0}, 45}, box({2, 2}), {-5, 0}, {1, 0}, 100, 5 - diag},
        {"box scaled and offset", {{0, 0, 0}, 0, {2, 1, 1}}, box({1, 1}, {1, 0}), {5, 0}, {-1, 0}, 100, 2.0f},
        {"circle scaled", {{0, 0, 0}, 0, {2, 2, 1}}, circle(0.5f), {0, -5}, {0, 1}, 100, 4.0f},
        {"circle at an angle", {}, circle(1), {-3, -3}, {1 / diag, 1 / diag}, 100, 3 * diag - 1},
        {"circle heading away", {}, circle(1), {0, -5}, {0, -1}, 100, std::nullopt},
        {"circle missed", {}, circle(1), {-5, 1.1f}, {1, 0}, 100, std::nullopt},
        {"concave polygon through the notch", {}, polygon(kU), {1.5f, 5}, {0, -1}, 100, 4.0f},
        {"concave polygon from the notch", {}, polygon(kU), {1.5f, 2}, {1, 0}, 100, 0.5f},
        {"concave polygon nearest of two edges", {}, polygon(kU), {-1, 2}, {1, 0}, 100, 1.0f},
        {"polygon along its bottom edge", {}, polygon(kU), {-1, 0}, {1, 0}, 100, 1.0f},
        {"polygon from inside", {}, polygon(kU), {0.5f, 0.5f}, {0, 1}, 100, 0.0f},
    };
    for (const RayCase& tc : cases) {
        ObjectHandle o = place(tc.at);
        tc.shape(*o);
        std::optional<float> got = o->getComponent<Collider2D>()->raycast(tc.origin, tc.direction, tc.maxDistance);
        // This has to be an ASSERT: with a hit where none was expected, the comparison below would
        // read an empty optional.
        ASSERT_EQ(got.has_value(), tc.distance.has_value()) << tc.name;
        if (got) {
            EXPECT_NEAR(*got, *tc.distance, 1e-4f) << tc.name;
        }
        destroyNow(o);
    }
}

TEST_F(PhysicsTest, WorldRaycastTakesNearestColliderAndReportsPoint) {
    // Created far to near, so creation order cannot pick the right one by luck.
    for (float x : {8.0f, 5.0f, 2.0f}) {
        // The cast to int keeps the name short: "box2" rather than "box2.000000", which the checks
        // below would not match.
        ObjectHandle o = place({{x, 0, 0}}, "box" + std::to_string(static_cast<int>(x)));
        box({1, 1})(*o);
    }
    RaycastHit2D hit = physics::raycast({0, 0}, {2, 0});  // not unit: distances stay in world units
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), "box2");
    // The nearest box is 1 wide around x = 2, so its face is at 1.5. A distance counted in lengths
    // of {2, 0} would have come out as 0.75.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-5f);
    EXPECT_NEAR(hit.point.y, 0, 1e-5f);

    // A reach of 1.4 ends just short of the face at 1.5, and the opposite direction has no box at
    // all.
    EXPECT_FALSE(physics::raycast({0, 0}, {1, 0}, 1.4f));
    EXPECT_FALSE(physics::raycast({0, 0}, {-1, 0}));

    // With a zero direction the ray becomes a point test: {5.2, 0.1} lies in the box spanning 4.5
    // to 5.5, so the distance is 0 and the hit point is the origin itself. The later point at x =
    // 3.5 falls in the gap between 2.5 and 4.5 and hits nothing.
    RaycastHit2D inside = physics::raycast({5.2f, 0.1f}, {});
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.collider->gameObject().name(), "box5");
    EXPECT_EQ(inside.distance, 0);
    EXPECT_EQ(inside.point, (Vec2{5.2f, 0.1f}));
    EXPECT_FALSE(physics::raycast({3.5f, 0}, {}));
}

// Three boxes stand in a row along the ray. Switching them off from the nearest outwards makes the
// next one answer, and each goes off in a different way: by its collider, by its parent and by its
// own active flag.
TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsAreNeverHit) {
    ObjectHandle parent = createObject("parent");
    ObjectHandle near = place({{2, 0, 0}}, "near");
    box({1, 1})(*near);
    ObjectHandle child = createObject("child", parent);
    child->setPosition({4, 0, 0});
    box({1, 1})(*child);
    ObjectHandle far = place({{6, 0, 0}}, "far");
    box({1, 1})(*far);
    ObjectHandle tmpl = createTemplate("template");
    // This box would cover the ray's start and win at distance 0, so the first expectation of
    // "near" also shows that a template's collider does not count.
    box({100, 100})(*tmpl);

    auto firstHit = [] {
        RaycastHit2D hit = physics::raycast({0, 0}, {1, 0});
        return hit ? hit.collider->gameObject().name() : std::string("none");
    };
    // Asks the press lookup about the same objects, so rays and presses are both held to the rule.
    auto pointHit = [](Vec2 p) { return engine::testing::pressTarget(p) != nullptr; };

    EXPECT_EQ(firstHit(), "near");
    near->getComponent<BoxCollider2D>()->setEnabled(false);
    EXPECT_EQ(firstHit(), "child");
    EXPECT_FALSE(pointHit({2, 0}));
    // The child itself is not touched; it drops out because its parent is inactive.
    parent->setActive(false);
    EXPECT_EQ(firstHit(), "far");
    EXPECT_FALSE(pointHit({4, 0}));
    far->setActive(false);
    EXPECT_EQ(firstHit(), "none");
    EXPECT_FALSE(pointHit({6, 0}));

    // Switching back on counts at once, with no frame in between. The far box stays inactive.
    near->getComponent<BoxCollider2D>()->setEnabled(true);
    parent->setActive(true);
    EXPECT_EQ(firstHit(), "near");
    EXPECT_TRUE(pointHit({4, 0}));
}

// {0} and {0, 0} differ: the first has no sprite renderer, the second has one with order 0. The
// cases expect both to rank alike.
struct Layer {
    float z = 0;
    std::optional<int> sortingOrder = std::nullopt;  // none: no sprite renderer
};
// The front index is turned into the expected object name, "layer" plus the number.
struct FrontCase {
    const char* name;
    std::vector<Layer> layers;  // in creation order, all covering the origin
    int front;
};

TEST_F(PhysicsTest, FrontMostIsNearestZThenSortingOrderThenNewest) {
    // Each row isolates one step of the rule. Order 10 at z 0 loses to order 0 at z -1; a layer
    // without a renderer beats two of order -1; with z and order equal, the last index, 2, wins.
    const std::vector<FrontCase> cases = {
        {"smaller z is nearer", {{0}, {-1}, {1}}, 1},
        {"z before sorting order", {{-1, 0}, {0, 10}}, 0},
        {"higher sorting order", {{0, 2}, {0, 5}, {0}}, 1},
        {"no renderer counts as order 0", {{0, -1}, {0}, {0, -1}}, 1},
        {"ties go to the newest", {{0, 0}, {0}, {0, 0}}, 2},
    };
    for (const FrontCase& tc : cases) {
        std::vector<ObjectHandle> objs;
        for (size_t i = 0; i < tc.layers.size(); ++i) {
            ObjectHandle o = place({{0, 0, tc.layers[i].z}}, "layer" + std::to_string(i));
            // Mixed shapes: the rule must not depend on the collider type.
            (i % 2 ? circle(1) : box({2, 2}))(*o);
            // The component is added just for rows that give an order, otherwise the
            // missing-renderer case would not be tested.
            if (tc.layers[i].sortingOrder) o->addComponent<SpriteRenderer>().sortingOrder = *tc.layers[i].sortingOrder;
            objs.push_back(o);
        }
        const std::string want = "layer" + std::to_string(tc.front);
        Collider2D* at = engine::testing::pressTarget({0.1f, 0.1f});
        ASSERT_NE(at, nullptr) << tc.name;
        EXPECT_EQ(at->gameObject().name(), want) << tc.name;
        // A ray starting inside all of them hits each at distance 0: the same rule decides.
        RaycastHit2D hit = physics::raycast({0.1f, 0.1f}, {1, 0});
        ASSERT_TRUE(hit) << tc.name;
        EXPECT_EQ(hit.collider->gameObject().name(), want) << tc.name;
        // A leftover layer also covers the origin and could win the next case.
        for (ObjectHandle& o : objs) destroyNow(o);
    }
}

// The vector belongs to the test. The pointer has to be set before the first press, because
// onMouseDown dereferences it without a check.
struct PressLog : Behaviour<PressLog> {
    std::vector<std::string>* log = nullptr;
    void onMouseDown() override { log->push_back(gameObject().name()); }
};

// Goes through the whole input path, from a simulated press at a camera to the behaviour's
// callback, where the test above asks for the press target directly.
TEST_F(PhysicsTest, PressGoesToFrontMostCollider) {
    std::vector<std::string> presses;
    ObjectHandle cam = createObject("camera");
    cam->setPosition({0, 0, -10});
    cam->addComponent<Camera>();
    // The front object is created second of three, so picking the oldest or the newest would give
    // the wrong name.
    for (auto [name, order] : {std::pair{"back", 1}, std::pair{"front", 3}, std::pair{"middle", 2}}) {
        ObjectHandle o = place({{0, 0, 0}}, name);
        box({2, 2})(*o);
        o->addComponent<SpriteRenderer>().sortingOrder = order;
        o->addComponent<PressLog>().log = &presses;
    }
    h.step();
    h.press({0.2f, 0.2f});
    h.release({0.2f, 0.2f});
    h.press({5, 5});  // nothing there
    // Comparing the whole list shows two things: the covered objects heard nothing, and the press
    // at {5, 5}, outside the boxes' reach of 1, added no entry.
    EXPECT_EQ(presses, std::vector<std::string>{"front"});
}

// The defaults describe an ordinary body under the default gravity. Angular velocity is in degrees
// per second.
struct BodyCase {
    const char* name;
    Vec2 velocity;
    float gravityScale = 1;
    bool kinematic = false;
    float angularVelocity = 0;
    std::optional<Vec2> gravity = std::nullopt;  // none: the default world gravity
};

TEST_F(PhysicsTest, BodiesFollowSemiImplicitEuler) {
    // Checked before the loop, since a case below changes the world's gravity.
    EXPECT_EQ(physics::gravity(), (Vec2{0, -9.81f}));
    const std::vector<BodyCase> cases = {
        {"falls from rest", {0, 0}},
        {"thrown sideways at half gravity", {2, 3}, 0.5f},
        {"gravity scale 0 keeps its velocity", {1, -2}, 0},
        {"kinematic ignores gravity", {-1, 0.5f}, 1, true},
        {"spins", {0, 0}, 0, false, 90},
        {"world gravity changed", {0, 0}, 2, false, 0, Vec2{3, 1}},
    };
    const int n = 30;
    // Has to equal the time one h.step() advances, because the expected values are computed from
    // it; 30 steps make half a second.
    const float dt = 1.0f / 60;
    for (const BodyCase& tc : cases) {
        if (tc.gravity) physics::setGravity(*tc.gravity);
        // Read back after the optional change, so one formula serves the default and the changed
        // gravity.
        const Vec2 g = physics::gravity();
        // The z of 4 is there to show that motion in the plane leaves depth alone.
        const Vec3 start{1, 10, 4};
        ObjectHandle o = place({start});
        auto& body = o->addComponent<Rigidbody2D>();
        body.velocity = tc.velocity;
        body.gravityScale = tc.gravityScale;
        body.isKinematic = tc.kinematic;
        body.angularVelocity = tc.angularVelocity;
        h.step(n);

        // Velocity first, then position with the new velocity: x_n = x_0 + n v_0 dt + a dt^2 n(n+1)/2.
        const Vec2 a = tc.kinematic ? Vec2{} : g * tc.gravityScale;
        const Vec2 v = tc.velocity + a * (n * dt);
        // For the fall from rest, n(n+1)/2 = 465 steps squared give 9.81 * 465 / 3600 = 1.267
        // down, so y ends near 8.733. Moving before updating the velocity would use 435 and give
        // 1.185, far outside the tolerance.
        const Vec2 p = start.xy() + tc.velocity * (n * dt) + a * (dt * dt * n * (n + 1) / 2);
        EXPECT_NEAR(body.velocity.x, v.x, 1e-4f) << tc.name;
        EXPECT_NEAR(body.velocity.y, v.y, 1e-4f) << tc.name;
        Vec3 at = o->position();
        EXPECT_NEAR(at.x, p.x, 1e-4f) << tc.name;
        EXPECT_NEAR(at.y, p.y, 1e-4f) << tc.name;
        EXPECT_EQ(at.z, start.z) << tc.name;
        // The spinning case turns 90 * 30 / 60 = 45 degrees, well short of a full turn, so no
        // wrapping of the angle comes into it.
        EXPECT_NEAR(o->eulerAngles().z, tc.angularVelocity * n * dt, 1e-3f) << tc.name;
        destroyNow(o);
        // Gravity belongs to the world, not to the body just destroyed, so the next case would
        // inherit a changed value.
        physics::setGravity({0, -9.81f});
    }
}

TEST_F(PhysicsTest, BodyMovesInWorldSpaceAndOnlyWhileActiveAndEnabled) {
    // Under a moved, rotated, scaled parent the velocity is still in world units.
    ObjectHandle parent = createObject("parent");
    parent->setPosition({10, 0, 3});
    parent->setEulerAngles({0, 0, 90});
    parent->setLocalScale({2, 2, 1});
    ObjectHandle child = createObject("child", parent);
    child->setLocalPosition({1, 0, 0});
    auto& body = child->addComponent<Rigidbody2D>();
    // Taken as local, this velocity would be turned by 90 degrees and doubled, moving the child 2
    // up in a second instead of 1 to the right.
    body.velocity = {1, 0};
    body.gravityScale = 0;
    const Vec3 before = child->position();
    h.step(60);
    EXPECT_NEAR(child->position().x, before.x + 1, 1e-4f);
    EXPECT_NEAR(child->position().y, before.y, 1e-4f);
    EXPECT_NEAR(child->position().z, before.z, 1e-6f);

    // One comparison covers both pauses. The body is enabled again before the parent goes
    // inactive, so in the second run the inactive parent alone holds it still. Its velocity has to
    // survive as well.
    const Vec3 held = child->position();
    body.setEnabled(false);
    h.step(10);
    body.setEnabled(true);
    parent->setActive(false);
    h.step(10);
    EXPECT_EQ(child->position(), held);
    EXPECT_EQ(body.velocity, (Vec2{1, 0}));
}

// Both objects have a body and the same tween; what differs is whether the body moves. With
// gravity scale 0 and no velocity set, the resting one gives the tween no competition.
TEST_F(PhysicsTest, OnlyAMovingBodyStopsAPositionTween) {
    ObjectHandle resting = place({}, "resting");
    resting->addComponent<Rigidbody2D>().gravityScale = 0;
    ObjectHandle moving = place({}, "moving");
    moving->addComponent<Rigidbody2D>().velocity = {1, 0};
    TweenOptions slow;
    slow.duration = 0.5;
    for (ObjectHandle o : {resting, moving}) tween::moveTo(o, {0, 5, 0}, slow);
    // Three frames are far less than the tween's half second, so it cannot have ended by itself: a
    // missing tween means the body stopped it.
    h.step(3);
    EXPECT_TRUE(tween::isTweening(resting, TransformProperty::Position));
    EXPECT_FALSE(tween::isTweening(moving, TransformProperty::Position));
}

}  // namespace
}  // namespace engine

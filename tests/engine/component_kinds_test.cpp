// SPDX-License-Identifier: MIT
// Handles of the right kind only, and the systems that walk one kind of component (bodies,
// colliders, cameras, canvases) as components of that kind come and go.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/error.h"
#include "engine/physics.h"
#include "engine/testing/harness.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "probe.h"

using namespace engine;
using probe::Probe;

namespace {

engine::testing::HarnessOptions oneScene(std::function<void()> build) {
    engine::testing::HarnessOptions o;
    o.scenes.push_back({"Main", std::move(build), {}, {}});
    return o;
}

struct Counter : Behaviour<Counter> {
    int ticks = 0;
    void tick() { ++ticks; }
};

}  // namespace

TEST(ComponentHandles, AHandleIsOfAKindTheComponentIsOrAnEngineError) {
    engine::testing::Harness h(oneScene([] {}));
    h.boot();
    ObjectHandle o = createObject("Thing");
    Probe& p = o->addComponent<Probe>();
    RichText& label = o->addComponent<RichText>();
    Handle<Probe> typed = p.handle();
    EXPECT_EQ(typed.get(), &p);
    EXPECT_EQ(label.handle<Text>().get(), &label);      // a base of the component's class
    EXPECT_EQ(label.handle<UiElement>().get(), &label);

    Component& asComponent = p;
    EXPECT_EQ(asComponent.handle<Probe>().get(), &p);   // checked at run time: it is one
    EXPECT_THROW(asComponent.handle<Camera>(), EngineError);
    Component& labelAsComponent = label;
    EXPECT_THROW(labelAsComponent.handle<Image>(), EngineError);
    // A delayed call of a method of another class is refused before it is scheduled.
    EXPECT_THROW(asComponent.invoke(&Counter::tick, 0.1), EngineError);
    Counter& counter = o->addComponent<Counter>();
    Component& counterAsComponent = counter;
    counterAsComponent.invoke(&Counter::tick, 0.05);
    h.runFor(0.1);
    EXPECT_EQ(counter.ticks, 1);
}

TEST(ComponentKinds, SystemsSeeComponentsOfTheirKindAddedAndRemovedDuringPlay) {
    engine::testing::Harness h(oneScene([] { createObject("First")->addComponent<Camera>(); }));
    h.boot();
    Camera* first = Camera::main();
    ASSERT_NE(first, nullptr);

    // A later camera takes over once the first goes; none is left once both go.
    ObjectHandle second = createObject("Second");
    Camera& secondCam = second->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), first);
    destroyNow(first->object());
    EXPECT_EQ(Camera::main(), &secondCam);
    h.step();
    destroy(second->getComponent<Camera>()->handle());
    h.step();
    EXPECT_EQ(Camera::main(), nullptr);

    // A body added mid-run moves from the next step; a removed one no longer does.
    ObjectHandle ball = createObject("Ball");
    Rigidbody2D& body = ball->addComponent<Rigidbody2D>();
    body.gravityScale = 0;
    body.velocity = {60, 0};
    h.step();
    EXPECT_NEAR(ball->position().x, 1.0f, 1e-4f);
    destroy(ball->getComponent<Rigidbody2D>()->handle());
    h.step();  // removed at the end of this frame, after it moved once more
    float x = ball->position().x;
    h.step();
    EXPECT_EQ(ball->position().x, x);

    // A collider added and removed: ray casts find it only while it is there.
    ObjectHandle box = createObject("Box");
    box->addComponent<BoxCollider2D>();
    EXPECT_EQ(physics::raycast({0, 0}, {}).collider, box->getComponent<BoxCollider2D>());
    destroyNow(box);
    EXPECT_FALSE(physics::raycast({0, 0}, {}));

    // A canvas made during play is drawn and takes presses.
    ObjectHandle canvas = createObject("Canvas");
    canvas->addComponent<Canvas>();
    ObjectHandle button = createObject("Button", canvas);
    button->addComponent<Image>().sizeDelta = {200, 200};
    EXPECT_TRUE(h.tapUi("Button"));
    destroyNow(canvas);
    h.step();
    EXPECT_FALSE(h.tapUi("Button"));
}

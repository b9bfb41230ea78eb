// SPDX-License-Identifier: MIT
// What a child sees and touches of overlapping things: world sprites of one sorting order are
// drawn far to near, and a tap goes to the one drawn on top; a press's object gets its release
// and nothing after it, and a press the UI took is no press for the world; every removal
// reaches the trace as a "destroy" line.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/sprite.h"
#include "engine/testing/harness.h"
#include "engine/trace.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace engine {
namespace {

Sprite square(uint32_t texture) {
    auto d = std::make_shared<SpriteData>();
    d->name = "square" + std::to_string(texture);
    d->texture = texture;
    d->region = {0, 0, 100, 100};
    return Sprite(d);
}

// Records the presses and releases its object gets, by name.
struct PointerLog : Behaviour<PointerLog> {
    std::vector<std::string>* log = nullptr;
    void onMouseDown() override { log->push_back("down " + gameObject().name()); }
    void onMouseUp() override { log->push_back("up " + gameObject().name()); }
};

ObjectHandle camera() {
    ObjectHandle cam = createObject("camera");
    cam->setPosition({0, 0, -10});
    cam->addComponent<Camera>();
    return cam;
}

// A 2 x 2 unit square at (x, 0, z) that is drawn and takes presses.
ObjectHandle square(const std::string& name, float x, float z, uint32_t texture, std::vector<std::string>* log,
                    int order = 0) {
    ObjectHandle o = createObject(name);
    o->setPosition({x, 0, z});
    o->setLocalScale({2, 2, 1});
    auto& r = o->addComponent<SpriteRenderer>();
    r.sprite = square(texture);
    r.sortingOrder = order;
    o->addComponent<BoxCollider2D>().size = {1, 1};
    o->addComponent<PointerLog>().log = log;
    return o;
}

struct DepthCase {
    const char* name;
    std::vector<float> depths;  // in creation order, all at the same point and sorting order
};

TEST(DrawOrder, NearerCopiesAreDrawnOverFartherOnesAndATapTakesTheOneOnTop) {
    const DepthCase cases[] = {
        {"made far to near", {-0.5f, -3, -6, -9.5f}},
        {"made near to far", {-9.5f, -6, -3, -0.5f}},
        {"made in no order", {-3, -9.5f, -0.5f, -6}},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing::Harness h;
        camera();
        std::vector<std::string> log;
        uint32_t nearest = 0;
        float nearestZ = 1e9f;
        for (size_t i = 0; i < c.depths.size(); ++i) {
            auto texture = static_cast<uint32_t>(i + 1);
            square("copy" + std::to_string(texture), 0, c.depths[i], texture, &log);
            if (c.depths[i] < nearestZ) nearestZ = c.depths[i], nearest = texture;
        }
        h.step();
        const std::vector<DrawItem>& drawn = h.backend().lastFrame().world;
        ASSERT_EQ(drawn.size(), c.depths.size());
        for (size_t i = 1; i < drawn.size(); ++i)
            EXPECT_GT(drawn[i - 1].depth, drawn[i].depth) << "farther first, so the nearer lands on top";
        EXPECT_EQ(drawn.back().texture, nearest) << "the nearest is drawn last";

        h.tap({0.2f, 0.2f});
        const std::string top = "copy" + std::to_string(nearest);
        EXPECT_EQ(log, (std::vector<std::string>{"down " + top, "up " + top})) << "the tap takes the one on top";
    }
}

// A picture scaled to cover the view lands a float's rounding off its edges: drawn on the
// whole pixels it all but meets, it needs no stretching by a pixel. A visible fraction of a
// pixel off stays where it is.
TEST(DrawPlace, EdgesAHairOffAWholePixelAreOnIt) {
    struct Case {
        const char* name;
        Vec2 scale;  // of a 100 x 100 picture, at 80 pixels a unit
        Rect dest;
        float tolerance;  // 0: exactly
    };
    const float hair = 1 - 1e-6f;
    const Case cases[] = {
        {"a hair short of the view", {16 * hair, 10 * hair}, {0, 0, 1280, 800}, 0},
        {"a hair past it", {16 / hair, 10 / hair}, {0, 0, 1280, 800}, 0},
        {"a quarter pixel short", {1279.5f / 80, 10}, {0.25f, 0, 1279.5f, 800}, 1e-3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::Harness h;
        camera();
        ObjectHandle bg = createObject("bg");
        bg->setLocalScale({c.scale.x, c.scale.y, 1});
        bg->addComponent<SpriteRenderer>().sprite = square(1);
        h.step();
        ASSERT_EQ(h.backend().lastFrame().world.size(), 1u);
        const Rect& d = h.backend().lastFrame().world[0].dest;
        EXPECT_NEAR(d.x, c.dest.x, c.tolerance);
        EXPECT_NEAR(d.y, c.dest.y, c.tolerance);
        EXPECT_NEAR(d.w, c.dest.w, c.tolerance);
        EXPECT_NEAR(d.h, c.dest.h, c.tolerance);
    }
}

// Steps of pointer input at world points, and what the objects heard.
struct PressCase {
    const char* name;
    std::vector<std::pair<char, Vec2>> steps;  // 'p' press, 'm' move, 'r' release
    std::vector<std::string> heard;
};

TEST(PressTarget, TheReleaseGoesToThePressedObjectOnceAndNoStrayReleaseFollows) {
    const Vec2 onA{-3, 0}, onB{3, 0}, nowhere{0, 3};
    const PressCase cases[] = {
        {"a tap", {{'p', onA}, {'r', onA}}, {"down A", "up A"}},
        {"let go elsewhere", {{'p', onA}, {'m', nowhere}, {'r', nowhere}}, {"down A", "up A"}},
        {"a press on nothing after a tap", {{'p', onA}, {'r', onA}, {'p', nowhere}, {'r', nowhere}}, {"down A", "up A"}},
        {"a release with no press", {{'p', onA}, {'r', onA}, {'r', onA}, {'r', onB}}, {"down A", "up A"}},
        {"dragged from A and let go over B", {{'p', onA}, {'m', onB}, {'r', onB}}, {"down A", "up A"}},
        {"a second press before the release", {{'p', onA}, {'p', onB}, {'r', onB}, {'r', onA}},
         {"down A", "up A", "down B", "up B"}},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing::Harness h;
        camera();
        std::vector<std::string> log;
        square("A", onA.x, 0, 1, &log);
        square("B", onB.x, 0, 2, &log);
        h.step();
        for (auto [kind, at] : c.steps) {
            if (kind == 'p') h.press(at);
            if (kind == 'm') h.move(at);
            if (kind == 'r') h.release(at);
        }
        h.step();
        EXPECT_EQ(log, c.heard);
    }
}

TEST(PressTarget, APressTheUiTookBringsTheWorldNoRelease) {
    testing::Harness h;
    camera();
    std::vector<std::string> log;
    square("A", 0, 0, 1, &log);
    // A button covering the whole screen, over A.
    ObjectHandle canvas = createObject("canvas");
    canvas->addComponent<Canvas>();
    ObjectHandle cover = createObject("cover", canvas);
    auto& image = cover->addComponent<Image>();
    image.stretch();
    int clicks = 0;
    cover->addComponent<Button>().onClick = [&clicks] { ++clicks; };
    h.step();
    h.press({0, 0});
    EXPECT_TRUE(input::pointerPressed());
    EXPECT_FALSE(input::pressedOutsideUi()) << "the button took it";
    h.release({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.empty());
    cover->setActive(false);
    h.press({0, 0});
    EXPECT_TRUE(input::pressedOutsideUi()) << "a press for the world";
    h.step();
    EXPECT_FALSE(input::pressedOutsideUi()) << "for its own frame only";
    h.release({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"down A", "up A"})) << "and the world gets the next one";
}

struct RemovalCase {
    const char* name;
    std::function<void(ObjectHandle)> remove;
    int frames;  // stepped after the call
    bool gone;
};

// Bots and CI read removals from the trace: each is one "destroy" line with the object's name,
// written in the frame the object goes.
TEST(Trace, EveryRemovalIsADestroyLineInTheFrameTheObjectGoes) {
    const RemovalCase cases[] = {
        {"at once", [](ObjectHandle o) { destroyNow(o); }, 0, true},
        {"at the end of the frame", [](ObjectHandle o) { destroy(o); }, 1, true},
        {"after a delay, not before", [](ObjectHandle o) { destroy(o, 0.5); }, 20, false},
        {"after a delay", [](ObjectHandle o) { destroy(o, 0.5); }, 32, true},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        testing::Harness h;
        TraceWriter trace(out);
        h.engine().addObserver(&trace);
        ObjectHandle o = createObject("Balloon(Clone)");
        createObject("string", o);
        h.step();
        const std::string before = out.str();
        c.remove(o);
        long long frame = 0;
        for (int i = 0; i < c.frames; ++i) {
            h.step();
            if (!o.valid() && frame == 0) frame = frameCount();
        }
        if (c.frames == 0) frame = frameCount();
        h.engine().removeObserver(&trace);
        EXPECT_EQ(o.valid(), !c.gone);
        const std::string lines = out.str().substr(before.size());
        const std::string want = "\"f\":" + std::to_string(frame) + ",\"type\":\"destroy\",\"name\":\"Balloon(Clone)\"}";
        if (c.gone) {
            EXPECT_NE(lines.find(want), std::string::npos) << lines;
            EXPECT_EQ(lines.find("\"type\":\"destroy\""), lines.rfind("\"type\":\"destroy\"")) << "one line";
        } else {
            EXPECT_EQ(lines.find("\"type\":\"destroy\""), std::string::npos) << lines;
        }
    }
}

}  // namespace
}  // namespace engine

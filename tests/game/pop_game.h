// SPDX-License-Identifier: MIT
#pragma once
// Playing the pop scene on the harness: a scene whose spawner plays a chosen pattern, what the
// run made and removed, and taps on the copies the way a child taps them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "game/pop/spawner.h"
#include "game/scenes/games.h"
#include "support/game_harness.h"

namespace pop_test {

using engine::ObjectHandle;
using engine::Vec2;
using engine::Vec3;

// 16:9 keeps the camera's half-height at 5: rising copies appear at -2, fruit at 5.
constexpr int kWidth = 1600, kHeight = 900;
constexpr double kFrame = 1.0 / 60;

// The pop scene with its spawner fixed on one pattern; tweak may change the spawner's settings.
inline game::testing::GameHarnessOptions popOptions(int pattern, std::function<void(game::Spawner&)> tweak = {},
                                                    int width = kWidth, int height = kHeight) {
    game::testing::GameHarnessOptions o;
    o.width = width;
    o.height = height;
    o.firstScene = "PopScene";
    engine::SceneDef def = game::sceneOf(game::gameNamed("PopScene"));
    std::function<void()> build = def.build;
    def.build = [build, pattern, tweak] {
        build();
        auto& spawner = engine::find("Spawner")->require<game::Spawner>();
        spawner.pattern = pattern;
        if (tweak) tweak(spawner);
    };
    o.scenes = {def};
    return o;
}

// What the run made and removed, and when.
struct Record : engine::Observer {
    struct Spawn {
        std::string name;
        Vec3 at;
        double time;
    };
    std::vector<Spawn> spawns;
    std::vector<std::pair<std::string, double>> removals;
    void onSpawn(const std::string& name, Vec3 position) override { spawns.push_back({name, position, engine::timeNow()}); }
    void onDestroy(const std::string& name) override { removals.push_back({name, engine::timeNow()}); }
};

inline ObjectHandle spawnerObject() { return engine::find("Spawner"); }
inline game::Spawner& spawner() { return spawnerObject()->require<game::Spawner>(); }

// The copies alive now, oldest first (shown or still hidden).
inline std::vector<ObjectHandle> copies() {
    std::vector<ObjectHandle> out;
    for (const ObjectHandle& c : spawnerObject()->children())
        if (c.valid()) out.push_back(c);
    return out;
}

// The object a tap at the point would hit now, or an empty handle.
inline ObjectHandle hitAt(Vec2 p) {
    engine::RaycastHit2D hit = engine::physics::raycast(p, {});
    return hit ? hit.collider->object() : ObjectHandle{};
}

// A shown, fully grown copy whose centre is in the open middle of the view, and the object
// that a tap there hits (the copy itself or one in front of it).
struct Target {
    ObjectHandle copy;
    Vec2 point;
};
inline Target shownCopy(Vec2 offset = {}) {
    const float full = copies().empty() ? 1 : copies().front()->localScale().x;
    for (const ObjectHandle& c : copies()) {
        if (!c->activeSelf() || c->localScale().x < full - 1e-4f) continue;
        Vec2 p = c->position().xy() + offset;
        if (p.x < -6 || p.x > 5 || p.y < -3.5f || p.y > 3.5f) continue;
        if (ObjectHandle front = hitAt(p)) return {front, p};
    }
    return {};
}

// A point in the view (clear of the corner buttons) that no collider covers, with room around.
inline Vec2 openPoint() {
    for (float y = 3; y >= -3; y -= 0.25f)
        for (float x = -7; x <= 5; x += 0.25f) {
            bool open = true;
            for (float dx = -1.5f; dx <= 1.5f && open; dx += 0.5f)
                for (float dy = -1.5f; dy <= 1.5f && open; dy += 0.5f)
                    if (hitAt({x + dx, y + dy})) open = false;
            if (open) return {x, y};
        }
    ADD_FAILURE() << "no open point in the view";
    return {};
}

// The view's top edge, in world units.
inline float viewTop() {
    const engine::Camera& cam = *engine::Camera::main();
    return cam.gameObject().position().y + cam.orthographicSize;
}

// The lowest edge of a copy's pictures, its own and its children's (a rocket's flame).
inline float bottomOf(ObjectHandle o) {
    float bottom = o->position().y;
    bool any = false;
    for (const engine::SpriteRenderer* r : o->getComponentsInChildren<engine::SpriteRenderer>()) {
        bottom = any ? std::min(bottom, r->bounds().y) : r->bounds().y;
        any = true;
    }
    return bottom;
}

// Follows the shown copies frame by frame: where each was last seen, and which have gone.
struct CopyWatch {
    struct Seen {
        ObjectHandle copy;
        float bottom;  // at the end of the last frame it was there
    };
    std::vector<Seen> live;
    std::vector<Seen> gone;
    // Notes the copies shown now, and those that went since the last look.
    void look() {
        for (auto it = live.begin(); it != live.end();)
            if (!it->copy.valid()) {
                gone.push_back(*it);
                it = live.erase(it);
            } else {
                it->bottom = bottomOf(it->copy);
                ++it;
            }
        for (ObjectHandle c : copies()) {
            if (!c->activeSelf()) continue;
            bool known = false;
            for (const Seen& s : live) known = known || s.copy == c;
            if (!known) live.push_back({c, bottomOf(c)});
        }
    }
    // Steps frames, looking after each.
    void step(engine::testing::Harness& h, int frames) {
        for (int i = 0; i < frames; ++i) {
            h.step();
            look();
        }
    }
    void runFor(engine::testing::Harness& h, double seconds) { step(h, static_cast<int>(std::ceil(seconds / kFrame - 1e-6))); }
};

// A pop scene with a fixed pattern, started and recorded.
struct Pop {
    Record record;
    game::testing::GameHarness h;
    explicit Pop(int pattern, std::function<void(game::Spawner&)> tweak = {}, int width = kWidth, int height = kHeight)
        : h(popOptions(pattern, std::move(tweak), width, height)) {
        h.engine().addObserver(&record);
        EXPECT_TRUE(h.startUp());
    }
    ~Pop() { h.engine().removeObserver(&record); }
    Pop(const Pop&) = delete;
    Pop& operator=(const Pop&) = delete;

    size_t soundsSince(long long frame, const std::string& clipPrefix) const {
        size_t n = 0;
        for (const auto& s : h.soundsSince(frame))
            if (s.clip.rfind(clipPrefix, 0) == 0 && s.source == "Spawner" && s.oneShot) ++n;
        return n;
    }
    // Steps until the object is gone; the time from `since` to its removal, or -1.
    double stepUntilGone(ObjectHandle o, double since, double maxSeconds) {
        if (!h.runUntil([&] { return !o.valid(); }, maxSeconds)) return -1;
        return h.now() - since;
    }
};

}  // namespace pop_test

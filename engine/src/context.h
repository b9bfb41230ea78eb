// SPDX-License-Identifier: MIT
#pragma once
// The engine context: the state of one run. Exactly one exists while an Engine lives;
// the free functions of the public headers reach it through ctx(). Each module's
// internal functions are declared in a header of its own (object_store.h, lifecycle.h,
// routine_system.h, scene_loading.h, resources.h, systems.h).
#include <functional>
#include <map>
#include <unordered_map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "object_store.h"
#include "prefs_store.h"
#include "systems.h"

namespace engine {

struct RoutineSlot {
    RoutineId id = 0;
    Handle<Component> owner;
    Routine::Handle coroutine;
    bool running = false;   // inside resume(): destroying the frame now would be unsafe
    bool stopped = false;   // to be destroyed as soon as it is not running
};

struct DelayedCall {
    Handle<Component> owner;
    std::function<void()> call;
    double due = 0;
    long long minFrame = 0;
};

struct PendingRemoval {
    ObjectHandle object;
    Handle<Component> component;
    double due = 0;
};

struct InputState {
    bool pressed = false, released = false, held = false, back = false;
    Vec2 pointer;
    std::vector<Touch> touches;
};

class BackgroundLoad;

struct Context {
    EngineConfig config;
    std::unique_ptr<Backend> backend;

    detail::ObjectWorld world;

    // Routines, delayed calls and removals waiting for their time.
    std::vector<RoutineSlot> routines;
    RoutineId nextRoutineId = 1;
    std::vector<DelayedCall> calls;
    std::vector<PendingRemoval> removals;

    double now = 0;
    double dt = 0;
    long long frame = -1;

    // Scenes.
    int activeScene = -1;
    std::optional<int> pendingLoad;
    // A scene switched this frame: at its end, free the textures only the cache still holds.
    bool releaseSpritesDue = false;
    bool building = false;
    int cloning = 0;  // > 0 while instantiate copies components: their awake waits for the whole tree
    std::vector<ObjectHandle> builtObjects;  // awaiting awake once the scene is built
    std::vector<std::shared_ptr<BackgroundLoad>> backgroundLoads;

    InputState input;
    ObjectHandle pressedObject;  // gets the release of the press it took
    bool uiHasPress = false;

    std::map<std::string, std::shared_ptr<const SpriteData>> sprites;
    // The last frame each uploaded texture was drawn (or uploaded) in, and the frame of the
    // last scene switch's release: a picture held through a whole scene without being drawn
    // (the number bank's, kept across loads) is freed at the next switch and decoded again
    // when shown.
    std::unordered_map<uint32_t, long long> textureUsed;
    long long spritesReleasedAt = -1;
    // Sprites loaded but not yet drawn, by name: their file, decoded at the first draw.
    std::map<std::string, std::string> pendingSprites;
    // Clips loaded but not yet played, by path: their file, decoded at the first play, and
    // whether the game can do without them (sound effects).
    struct PendingClip {
        std::string file;
        bool effect = false;
    };
    std::map<std::string, PendingClip> pendingClips;
    std::map<std::string, std::shared_ptr<const ClipData>> clips;

    std::vector<Observer*> observers;
    Random random;
    Random seeds;
    std::unique_ptr<detail::PrefsStore> prefs;
    std::vector<std::string> startupErrors;  // logged before any observer could hear them; sent in frame 0
    bool quit = false;
    std::string failure;  // set once by failRun

    std::shared_ptr<detail::TweenSystem> tweens;
    std::shared_ptr<detail::PhysicsSystem> physics;
    std::shared_ptr<detail::UiSystem> ui;

    DrawList drawList;

    template <class F>
    void notify(F&& f) {
        for (Observer* o : std::vector<Observer*>(observers)) f(*o);
    }
};

Context& ctx();
bool hasContext();

namespace detail {
// Ends the run: the first reason is kept, logged as an error, and the frame loop stops.
void failRun(const std::string& why);
}  // namespace detail

}  // namespace engine

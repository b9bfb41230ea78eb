#pragma once
// The engine context: the state of one run. Exactly one exists while an Engine lives;
// the free functions of the public headers reach it through ctx().
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio.h"
#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "prefs_store.h"
#include "systems.h"

namespace engine {

struct ObjectSlot {
    std::unique_ptr<GameObject> object;
    uint32_t generation = 1;
};
struct ComponentSlot {
    Component* component = nullptr;
    uint32_t generation = 1;
};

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

    std::vector<ObjectSlot> objects{1};  // slot 0 is never used
    std::vector<uint32_t> freeObjects;
    std::vector<ComponentSlot> components{1};
    std::vector<uint32_t> freeComponents;
    std::vector<ObjectHandle> objectOrder;            // creation order; compacted each frame
    std::vector<Handle<Component>> componentOrder;    // likewise
    std::vector<RoutineSlot> routines;
    RoutineId nextRoutineId = 1;
    std::vector<DelayedCall> calls;
    std::vector<PendingRemoval> removals;

    double now = 0;
    double dt = 0;
    long long frame = -1;
    uint64_t sequence = 0;

    int activeScene = -1;
    std::optional<int> pendingLoad;
    bool building = false;
    int cloning = 0;  // > 0 while instantiate copies components: their awake waits for the whole tree
    std::vector<ObjectHandle> builtObjects;  // awaiting awake once the scene is built
    std::vector<std::shared_ptr<BackgroundLoad>> backgroundLoads;

    InputState input;
    ObjectHandle pressedObject;  // gets the release of the press it took
    bool uiHasPress = false;

    std::map<std::string, std::shared_ptr<const SpriteData>> sprites;
    std::map<std::string, std::shared_ptr<const ClipData>> clips;

    std::vector<Observer*> observers;
    Random random;
    Random seeds;
    std::unique_ptr<detail::PrefsStore> prefs;
    std::vector<std::string> startupErrors;  // logged before any observer could hear them; sent in frame 0
    bool quit = false;
    std::string failure;  // set once by failRun
    uint32_t cameraGeneration = 0;

    std::shared_ptr<detail::TweenSystem> tweens;
    std::shared_ptr<detail::PhysicsSystem> physics;
    std::shared_ptr<detail::UiSystem> ui;

    DrawList drawList;
    std::vector<std::unique_ptr<GameObject>> graveyard;  // removed this frame, freed at its end
    std::vector<std::unique_ptr<Component>> graveyardComponents;

    template <class F>
    void notify(F&& f) {
        for (Observer* o : std::vector<Observer*>(observers)) f(*o);
    }
};

Context& ctx();
bool hasContext();

namespace detail {
// Engine-internal access to private object and component state.
ObjectHandle makeObject(std::string name, ObjectHandle parent, bool isTemplate);
void removeNow(GameObject& object);
void awakeTree(GameObject& root);
void awakeObject(GameObject& object);
void awakeComponent(Component& c);
void removeComponentNow(Component& c);
void runStarts();
void runUpdates();
void awakeBuilt();
void runRemovals();
void compactOrders();
void unloadScene();
// Components of an object that take part in play (awoken, active and enabled).
std::vector<Component*> liveComponentsOf(GameObject& object);
void setLive(Component& c, bool live);
// Runs a callback, containing any exception to it and logging the object and component.
void guarded(Component& c, const char* hook, const std::function<void()>& fn);
void stopRoutinesOf(const Component& c);
void dropCallsOf(const Component& c);
void runRoutines();
void runCalls();
void compactRoutines();
void finishLoads();
// Stops every background load's worker and waits for it; the loads are dropped.
void cancelLoads();
void startLoad(int index);
// Ends the run: the first reason is kept, logged as an error, and the frame loop stops.
void failRun(const std::string& why);
void buildScene(int index);
std::shared_ptr<const SpriteData> uploadSprite(const std::string& path, struct DecodedImage image, float ppu, Vec2 pivot);
std::string spriteFile(const std::string& path);
std::string spriteKey(const std::string& path, float ppu, Vec2 pivot);
void flushRemovedObjects();
std::string soundFile(const std::string& path);
}  // namespace detail

}  // namespace engine

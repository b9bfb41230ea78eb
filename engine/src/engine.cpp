// SPDX-License-Identifier: MIT
// The engine context and the frame loop.
//
// One frame, in this order:
//   1. advance the clock
//   2. read platform events into the input state
//   3. run a scene load requested in an earlier frame (unload, build, awake)
//   4. start for components that have not started
//   5. physics step
//   6. pointer dispatch: UI first, then the front-most 2D collider gets onMouseDown;
//      the release goes to the object that got the press (and a new press releases a
//      press still held); during each, the pointer position is that event's
//   7. update
//   8. delayed calls that are due
//   9. routines whose wait is over
//  10. tweens
//  11. end-of-frame removals
//  12. draw the world, the UI, then the immediate-mode GUI; present
#include <chrono>
#include <iostream>
#include <utility>

#include "context.h"
#include "context_random.h"
#include "engine/app.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/ui.h"
#include "lifecycle.h"
#include "object_store.h"
#include "resources.h"
#include "routine_system.h"
#include "scene_loading.h"

namespace engine {

namespace {
Context* g_context = nullptr;  // the run's context; set while an Engine lives

Vec2 worldToTopLeft(const void* cam, Vec3 world) {
    const auto* camera = static_cast<const Camera*>(cam);
    Vec3 s = camera->worldToScreenPoint(world);
    return {s.x, static_cast<float>(screen::height()) - s.y};
}
}  // namespace

Context& ctx() {
    if (!g_context) throw EngineError("no engine is running");
    return *g_context;
}

bool hasContext() { return g_context != nullptr; }

namespace detail {
Random& sharedRandom() { return ctx().random; }
Random& seedSource() { return ctx().seeds; }
}  // namespace detail

Engine::Engine(EngineConfig config, std::unique_ptr<Backend> backend) : ctx_(std::make_unique<Context>()) {
    if (g_context) throw EngineError("only one engine can run at a time");
    Context& c = *ctx_;
    if (config.seed == 0)
        config.seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1;
    c.config = std::move(config);
    c.backend = std::move(backend);
    c.random = Random(c.config.seed);
    c.seeds = Random(c.config.seed ^ 0x9e3779b97f4a7c15ull);
    g_context = &c;
    try {
        c.tweens = detail::makeTweenSystem();
        c.physics = detail::makePhysicsSystem();
        c.ui = detail::makeUiSystem();
        if (c.config.prefsFile.empty() && c.config.appName.empty())
            throw EngineError("the engine's configuration needs an appName (its preferences folder) or a prefsFile");
        std::string prefsFile = c.config.prefsFile.empty() ? defaultPrefsFile(c.config.appName) : c.config.prefsFile;
        // Before the first frame no observer is attached yet: the line waits for it.
        c.prefs = std::make_unique<detail::PrefsStore>(prefsFile, [&c](const std::string& line) {
            if (c.frame < 0) c.startupErrors.push_back(line);
            else logError(line);
        });
    } catch (...) {
        g_context = nullptr;
        throw;
    }
}

Engine::~Engine() {
    Context& c = *ctx_;
    // Workers first: they read files through the backend, which goes with the context.
    detail::cancelLoads();
    // Remove everything while the context is still reachable, so onDestroy runs normally.
    for (const ObjectHandle& h : std::vector<ObjectHandle>(c.world.objectOrder))
        if (GameObject* o = h.get(); o && !o->parent().valid()) detail::removeNow(*o);
    for (RoutineSlot& s : c.routines)
        if (s.coroutine) s.coroutine.destroy();
    c.routines.clear();
    c.world.graveyard.clear();
    c.world.graveyardComponents.clear();
    g_context = nullptr;
}

void Engine::boot(int buildIndex) { loadScene(buildIndex); }

bool Engine::quitRequested() const { return ctx_->quit; }
const std::string& Engine::failure() const { return ctx_->failure; }

namespace detail {
void failRun(const std::string& why) {
    Context& c = ctx();
    c.quit = true;
    if (!c.failure.empty()) return;
    c.failure = why;
    logError(why);
}
}  // namespace detail
void Engine::addObserver(Observer* o) { ctx_->observers.push_back(o); }
void Engine::removeObserver(Observer* o) { std::erase(ctx_->observers, o); }
Backend& Engine::backend() { return *ctx_->backend; }
const EngineConfig& Engine::config() const { return ctx_->config; }

namespace {

void readInput(Context& c, std::vector<InputEvent>& events) {
    InputState& in = c.input;
    in.pressed = in.released = in.back = false;
    // Touches that ended last frame are gone; the others hold still unless they move.
    std::erase_if(in.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : in.touches) t.phase = TouchPhase::Stationary;
    events.clear();
    c.backend->pollEvents(events);
    for (const InputEvent& e : events) {
        switch (e.type) {
        case InputEvent::Type::PointerDown: in.pressed = in.held = true; in.pointer = e.position; break;
        case InputEvent::Type::PointerMove: in.pointer = e.position; break;
        case InputEvent::Type::PointerUp: in.released = true; in.held = false; in.pointer = e.position; break;
        case InputEvent::Type::TouchDown: in.touches.push_back({e.touchId, e.position, TouchPhase::Began}); break;
        case InputEvent::Type::TouchMove:
        case InputEvent::Type::TouchUp:
            for (Touch& t : in.touches) {
                if (t.id != e.touchId) continue;
                t.position = e.position;
                t.phase = e.type == InputEvent::Type::TouchUp ? TouchPhase::Ended : TouchPhase::Moved;
            }
            break;
        case InputEvent::Type::Back: in.back = true; break;
        case InputEvent::Type::Quit: c.quit = true; break;
        }
    }
}

void pressAt(Context& c, Vec2 screen) {
    if (detail::uiPointerDown(*c.ui, screen)) {
        c.uiHasPress = true;
        return;
    }
    Camera* cam = Camera::main();
    if (!cam) return;
    Vec3 world = cam->screenToWorldPoint({screen.x, screen.y, 0});
    Collider2D* hit = detail::frontmostColliderAt(world.xy());
    if (!hit) return;
    ObjectHandle target = hit->object();
    c.pressedObject = target;
    for (Component* comp : detail::liveComponentsOf(*target))
        if (comp->handle().valid()) detail::guarded(*comp, "onMouseDown", [&] { comp->onMouseDown(); });
}

void releaseAt(Context& c, Vec2 screen) {
    if (c.uiHasPress) {
        c.uiHasPress = false;
        detail::uiPointerUp(*c.ui, screen);
        return;
    }
    ObjectHandle target = c.pressedObject;
    c.pressedObject = {};
    if (GameObject* o = target.get())
        for (Component* comp : detail::liveComponentsOf(*o))
            if (comp->handle().valid()) detail::guarded(*comp, "onMouseUp", [&] { comp->onMouseUp(); });
}

// Events in the order they came. While each is handled the pointer position is the one it
// brought, so a release sees where the pointer was let go, even when the last move came in
// the same frame. A press while another is still held (a mouse press during a touch) first
// releases the held one where the pointer last was: an object never keeps a press that
// no button or finger holds.
void dispatchPointer(Context& c, const std::vector<InputEvent>& events, Vec2 pointerBefore) {
    const Vec2 pointerAfter = c.input.pointer;
    c.input.pointer = pointerBefore;
    for (const InputEvent& e : events) {
        if (e.type == InputEvent::Type::PointerDown) {
            if (c.uiHasPress || c.pressedObject) releaseAt(c, c.input.pointer);
            c.input.pointer = e.position;
            pressAt(c, e.position);
        } else if (e.type == InputEvent::Type::PointerUp) {
            c.input.pointer = e.position;
            releaseAt(c, e.position);
        } else if (e.type == InputEvent::Type::PointerMove) {
            c.input.pointer = e.position;
            if (c.uiHasPress) detail::uiPointerMove(*c.ui, e.position);
        }
    }
    c.input.pointer = pointerAfter;
}

void drawFrame(Context& c) {
    DrawList& list = c.drawList;
    list.clearAll();
    list.width = c.backend->width();
    list.height = c.backend->height();
    Camera* cam = Camera::main();
    if (cam) {
        list.clear = cam->background;
        DrawContext dc{list, &worldToTopLeft, cam,
                       static_cast<float>(list.height) / (2 * cam->orthographicSize), 0};
        for (const Handle<Component>& h : c.world.componentOrder) {
            Component* comp = h.get();
            if (!comp || !comp->isActiveAndEnabled()) continue;
            ++dc.sequence;
            comp->draw(dc);
        }
        std::stable_sort(list.world.begin(), list.world.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.order != b.order) return a.order < b.order;
            return a.depth > b.depth;  // farther first
        });
    }
    detail::drawUi(*c.ui, list);
    detail::runGui(*c.ui, list);
    c.backend->render(list);
}

}  // namespace

bool Engine::frame() {
    Context& c = *ctx_;
    // 1. clock
    ++c.frame;
    c.dt = c.backend->frameTime();
    if (c.frame > 0) c.now += c.dt;
    // 2. input
    std::vector<InputEvent> events;
    const Vec2 pointerBefore = c.input.pointer;
    readInput(c, events);
    for (const std::string& line : std::exchange(c.startupErrors, {})) logError(line);
    for (const std::string& line : c.backend->takeMessages()) logError(line);
    // 3. scene loads
    detail::finishLoads();
    // 4..10
    detail::runStarts();
    detail::stepPhysics(*c.physics, c.dt);
    dispatchPointer(c, events, pointerBefore);
    detail::runUpdates();
    detail::runCalls();
    detail::runRoutines();
    detail::stepTweens(*c.tweens, c.dt);
    // 11. removals
    detail::runRemovals();
    detail::compactRoutines();
    detail::compactOrders();
    if (std::exchange(c.releaseSpritesDue, false)) detail::releaseUnusedSprites();
    // 12. labels whose text changed reach the trace; then draw
    detail::traceTextChanges();
    drawFrame(c);
    return !c.quit;
}

// ---- application services ----

double timeNow() { return ctx().now; }
double deltaTime() { return ctx().dt; }
long long frameCount() { return ctx().frame; }

void log(const std::string& line) {
    Context& c = ctx();
    c.notify([&](Observer& o) { o.onLog(line, false); });
}

void logError(const std::string& line) {
    if (!hasContext()) {
        std::cerr << "error: " << line << '\n';
        return;
    }
    ctx().notify([&](Observer& o) { o.onLog(line, true); });
}

void openUrl(const std::string& url) {
    Context& c = ctx();
    c.backend->openUrl(url);
    c.notify([&](Observer& o) { o.onUrl(url); });
}

void quit() {
    Context& c = ctx();
    c.quit = true;
    c.notify([](Observer& o) { o.onQuit(); });
}

void recordEvent(const std::string& type, const std::vector<std::pair<std::string, std::string>>& fields) {
    ctx().notify([&](Observer& o) { o.onEvent(type, fields); });
}

namespace input {
bool pointerPressed() { return ctx().input.pressed; }
bool pointerReleased() { return ctx().input.released; }
bool pointerHeld() { return ctx().input.held; }
Vec2 pointerPosition() { return ctx().input.pointer; }
Vec2 mousePosition() { return ctx().input.pointer; }
bool mouseButton(int button) { return button == 0 && ctx().input.held; }
const std::vector<Touch>& touches() { return ctx().input.touches; }
int touchCount() { return static_cast<int>(ctx().input.touches.size()); }
bool backPressed() { return ctx().input.back; }
Platform platform() { return ctx().config.platform; }
}  // namespace input

namespace prefs {
std::string getString(const std::string& key, const std::string& fallback) { return ctx().prefs->get(key, fallback); }
bool hasKey(const std::string& key) { return ctx().prefs->has(key); }
void setString(const std::string& key, const std::string& value) {
    Context& c = ctx();
    c.prefs->set(key, value);
    c.notify([&](Observer& o) { o.onPref(key, value); });
}
}  // namespace prefs

}  // namespace engine

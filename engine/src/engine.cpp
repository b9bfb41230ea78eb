// SPDX-License-Identifier: MIT
// The engine's start and end, and the frame loop.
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
//  13. start the decoding the pass asked for (a press's prefetch, a load), then let the
//      backend hold the loop to its frame rate
//
// A still pass (no input, nothing scheduled, the picture unchanged for a while: idle.h)
// does only 1 and 2 and lets the platform rest until the next scheduled thing.
#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <utility>

#include "context.h"
#include "idle.h"
#include "engine/app.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "lifecycle.h"

namespace engine {

namespace {
Vec2 worldToTopLeft(const void* cam, Vec3 world) {
    const auto* camera = static_cast<const Camera*>(cam);
    Vec3 s = camera->worldToScreenPoint(world);
    return {s.x, static_cast<float>(screen::height()) - s.y};
}
}  // namespace

Engine::Engine(EngineConfig config, std::unique_ptr<Backend> backend) : ctx_(std::make_unique<Context>()) {
    if (detail::engineRunning()) throw EngineError("only one engine can run at a time");
    Context& c = *ctx_;
    if (config.seed == 0)
        config.seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1;
    c.host.config = std::move(config);
    c.host.backend = std::move(backend);
    c.randoms.shared = Random(c.host.config.seed);
    c.randoms.seeds = Random(c.host.config.seed ^ 0x9e3779b97f4a7c15ull);
    detail::setContext(&c);
    try {
        const EngineConfig& cfg = c.host.config;
        if (cfg.prefsFile.empty() && cfg.appName.empty())
            throw EngineError("the engine's configuration needs an appName (its preferences folder) or a prefsFile");
        std::string prefsFile = cfg.prefsFile.empty() ? defaultPrefsFile(cfg.appName) : cfg.prefsFile;
        // Before the first frame no observer is attached yet: the line waits for it.
        c.prefs = std::make_unique<detail::PrefsStore>(prefsFile, [&c](const std::string& line) {
            if (c.clock.frame < 0) c.run.startupErrors.push_back(line);
            else logError(line);
        });
    } catch (...) {
        detail::setContext(nullptr);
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
    detail::destroyRoutines();
    c.world.graveyard.clear();
    c.world.graveyardComponents.clear();
    detail::setContext(nullptr);
}

void Engine::boot(int buildIndex) { loadScene(buildIndex); }

bool Engine::quitRequested() const { return ctx_->run.quit; }
const std::string& Engine::failure() const { return ctx_->run.failure; }

void Engine::addObserver(Observer* o) { ctx_->observers.list.push_back(o); }
void Engine::removeObserver(Observer* o) { std::erase(ctx_->observers.list, o); }
Backend& Engine::backend() { return *ctx_->host.backend; }
const EngineConfig& Engine::config() const { return ctx_->host.config; }

namespace {

void drawFrame(Context& c) {
    DrawList& list = c.drawList;
    Backend& backend = *c.host.backend;
    list.clearAll();
    list.width = backend.width();
    list.height = backend.height();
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
    detail::drawUi(list);
    detail::runGui(list);
    backend.render(list);
}

}  // namespace

bool Engine::frame() {
    Context& c = *ctx_;
    Backend& backend = *c.host.backend;
    // 1. clock
    ++c.clock.frame;
    c.clock.dt = backend.frameTime();
    if (c.clock.frame > 0) c.clock.now += c.clock.dt;
    // 2. input
    std::vector<InputEvent> events;
    const Vec2 pointerBefore = c.input.state.pointer;
    if (detail::readInput(events)) c.run.quit = true;
    for (const std::string& line : std::exchange(c.run.startupErrors, {})) logError(line);
    for (const std::string& line : backend.takeMessages()) logError(line);
    if (events.empty() && !c.run.quit && !backend.wantsFrame() && detail::stillPass()) {
        ++c.idle.stillPasses;
        if (std::exchange(c.scenes.releaseWhenStill, false)) detail::releaseUnusedSprites();
        detail::dropPrefetches();
        std::optional<double> next = detail::nextScheduled();
        backend.rest(next ? *next - c.clock.now : std::numeric_limits<double>::infinity());
        return true;
    }
    c.scenes.passRunning = true;
    constexpr double kTimeEpsilon = 1e-9;
    c.idle.wakeAt.erase(c.idle.wakeAt.begin(), c.idle.wakeAt.upper_bound(c.clock.now + kTimeEpsilon));
    // 3. scene loads
    detail::finishLoads();
    // 4..10
    detail::runStarts();
    detail::stepPhysics(c.clock.dt);
    detail::dispatchPointer(events, pointerBefore);
    detail::runUpdates();
    detail::runCalls();
    detail::runRoutines();
    detail::stepTweens(c.clock.dt);
    // 11. removals
    detail::runRemovals(c.clock.now);
    detail::compactRoutines();
    detail::compactCalls();
    detail::compactOrders();
    if (std::exchange(c.scenes.releaseSpritesDue, false)) detail::releaseUnusedSprites();
    if (std::exchange(c.scenes.releaseUnheldDue, false)) detail::releaseUnheldSprites();
    // 12. labels whose text changed reach the trace; then draw
    detail::traceTextChanges();
    drawFrame(c);
    detail::noteDrawn(c.drawList, c.clock.now);
    detail::startDecodingAsked();
    backend.pace();
    return !c.run.quit;
}

}  // namespace engine

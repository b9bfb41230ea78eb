// SPDX-License-Identifier: MIT
// The headless test harness. It reaches the engine through the public headers, plus the
// preferences store (to write a run's starting preferences) and the UI's element lookup.
#include "engine/testing/harness.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/app.h"
#include "engine/camera.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "prefs_store.h"
#include "systems.h"

namespace engine::testing {

// Runs an engine on a headless backend under a test's control and records what it reports. Time
// moves only through step(): boot, load, the waits and the input calls all end in engine frames,
// so their effects can be checked on return. World points become screen points through the main
// camera before they are pushed as input. The observer callbacks append to lists, which the query
// methods then search.
Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
    if (options_.resetStatics) options_.resetStatics();
    std::string pattern = (std::filesystem::temp_directory_path() / "engine-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw EngineError("cannot make a temporary folder for preferences");
    tempDir_ = pattern;
    prefsFile_ = tempDir_ + "/prefs.txt";
    if (!options_.prefs.empty()) {
        // The store lives only inside this block, so it is gone before the engine is given the
        // same file.
        detail::PrefsStore store(prefsFile_, [](const std::string&) {});
        for (auto& [k, v] : options_.prefs) store.set(k, v);
    }
    EngineConfig config;
    config.seed = options_.seed;
    config.scenes = options_.scenes;
    config.assetRoot = options_.assetRoot;
    config.prefsFile = prefsFile_;
    config.platform = options_.platform;
    config.threadedLoading = options_.threadedLoading;
    if (options_.prefetchBytes) config.prefetchBytes = *options_.prefetchBytes;
    auto backend = std::make_unique<HeadlessBackend>(options_.width, options_.height, options_.step);
    // Taken before the move below hands the backend to the engine; the plain pointer is good only
    // while engine_ lives.
    backend_ = backend.get();
    engine_ = std::make_unique<Engine>(std::move(config), std::move(backend));
    engine_->addObserver(this);
}

Harness::~Harness() {
    // The engine goes first, while its preferences file and this observer still exist. The
    // error_code form of remove_all then keeps a failed clean-up from throwing out of the
    // destructor.
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(tempDir_, ec);
}

void Harness::boot(int buildIndex) {
    engine_->boot(buildIndex);
    step();
}

void Harness::load(const std::string& sceneName) {
    engine::loadScene(sceneName);
    step();
}

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->frame();
}

void Harness::runFor(double seconds) {
    // The small subtraction absorbs division rounding: 3.0000000001 steps run 3 frames, not 4,
    // while 2.4 steps still round up to 3.
    int frames = static_cast<int>(std::ceil(seconds / options_.step - 1e-6));
    step(frames);
}

bool Harness::runUntil(const std::function<bool()>& done, double maxSeconds) {
    int frames = static_cast<int>(std::ceil(maxSeconds / options_.step));
    // The condition is tested only after a frame, so one that already holds still costs a frame,
    // and a limit of zero returns false without asking.
    for (int i = 0; i < frames; ++i) {
        engine_->frame();
        if (done()) return true;
    }
    return false;
}

Vec2 Harness::toScreen(Vec2 world) const {
    Camera* cam = Camera::main();
    if (!cam) throw EngineError("no main camera: world points cannot be turned into screen points");
    Vec3 s = cam->worldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
}

void Harness::pressScreen(Vec2 s) {
    backend_->push({InputEvent::Type::PointerDown, s, 0});
    step();
}
void Harness::moveScreen(Vec2 s) {
    backend_->push({InputEvent::Type::PointerMove, s, 0});
    step();
}
void Harness::releaseScreen(Vec2 s) {
    backend_->push({InputEvent::Type::PointerUp, s, 0});
    step();
}

void Harness::press(Vec2 world) { pressScreen(toScreen(world)); }
void Harness::move(Vec2 world) { moveScreen(toScreen(world)); }
void Harness::release(Vec2 world) { releaseScreen(toScreen(world)); }

void Harness::tap(Vec2 world) {
    press(world);
    release(world);
}

void Harness::drag(Vec2 from, Vec2 to, double seconds) {
    press(from);
    // At least one move is sent, however short the drag. With a step of 0.1, half a second gives 5
    // moves at k = 0.2 to 1, and 7 frames in all with the press and the release.
    int frames = std::max(1, static_cast<int>(std::lround(seconds / options_.step)));
    for (int i = 1; i <= frames; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(frames);
        move(from + (to - from) * k);
    }
    release(to);
}

bool Harness::tapUi(const std::string& name) {
    std::optional<Vec2> c = detail::uiElementCenter(name);
    if (!c) return false;
    // Both events use the point found before the press, even if the press makes the element move.
    pressScreen(*c);
    releaseScreen(*c);
    return true;
}

void Harness::back() {
    backend_->push({InputEvent::Type::Back, {}, 0});
    step();
}

ObjectHandle Harness::find(const std::string& name) const { return engine::find(name); }

bool Harness::logged(const std::string& fragment) const {
    for (const LogLine& l : logs_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

std::vector<std::string> Harness::errors() const {
    std::vector<std::string> out;
    for (const LogLine& l : logs_)
        if (l.error) out.push_back(l.text);
    return out;
}

std::string Harness::pref(const std::string& key, const std::string& fallback) const {
    return prefs::getString(key, fallback);
}

double Harness::now() const { return timeNow(); }

void Harness::onScene(const std::string& name, int) { scenes_.push_back(name); }
void Harness::onSpawn(const std::string& name, Vec3) { spawns_.push_back(name); }
void Harness::onSound(const std::string& clip, const std::string& source, bool oneShot) {
    sounds_.push_back({timeNow(), frameCount(), clip, source, oneShot});
}
void Harness::onLog(const std::string& line, bool error) { logs_.push_back({timeNow(), line, error}); }
void Harness::onUrl(const std::string& url) { urls_.push_back(url); }
void Harness::onEvent(const std::string& type, const std::vector<std::pair<std::string, std::string>>& fields) {
    events_.push_back({timeNow(), frameCount(), type, fields});
}

std::vector<RecordedEvent> Harness::events(const std::string& type) const {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& e : events_)
        if (e.type == type) out.push_back(e);
    return out;
}

std::string RecordedEvent::field(const std::string& name) const {
    // The first field of that name wins; a missing field reads the same as an empty one.
    for (const auto& [key, value] : fields)
        if (key == name) return value;
    return {};
}

}  // namespace engine::testing

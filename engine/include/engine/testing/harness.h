// SPDX-License-Identifier: MIT
#pragma once
// Runs the engine on the headless backend for tests: a seed, a screen size, a fixed frame
// step, scenes built from functions, and input given the way a child gives it (press,
// drag and release at world points), with everything the run did recorded.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/handle.h"
#include "engine/headless.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace engine::testing {

struct SoundEvent {
    double time = 0;
    long long frame = 0;
    std::string clip;    // resource path
    std::string source;  // name of the audio source's object
    bool oneShot = false;
};

struct LogLine {
    double time = 0;
    std::string text;
    bool error = false;
};

// An event a component added to the record (recordEvent), such as a label's new text.
struct RecordedEvent {
    double time = 0;
    long long frame = 0;
    std::string type;
    std::vector<std::pair<std::string, std::string>> fields;
    // The value of a field; empty when the event has none of that name.
    std::string field(const std::string& name) const;
};

struct HarnessOptions {
    uint64_t seed = 1;
    int width = 1280, height = 800;
    double step = 1.0 / 60;
    std::vector<SceneDef> scenes;
    std::string assetRoot;  // empty: no packaged assets
    Platform platform = Platform::Desktop;
    // Off by default: decoding on the main thread a few files a frame keeps runs repeatable.
    bool threadedLoading = false;
    // The memory pictures decoded ahead may take (none: the engine's own figure).
    std::optional<size_t> prefetchBytes;
    // Puts the game's static state back to what it is at process start.
    std::function<void()> resetStatics;
    // Preferences to write before the run (kept in a temporary folder).
    std::vector<std::pair<std::string, std::string>> prefs;
};

class Harness : public Observer {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness() override;
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Engine& engine() { return *engine_; }
    HeadlessBackend& backend() { return *backend_; }

    // Boots from a build index, or loads a scene by name, and runs that first frame.
    void boot(int buildIndex = 0);
    void load(const std::string& sceneName);

    void step(int frames = 1);
    void runFor(double seconds);
    // Steps until done() is true (checked after each frame) or maxSeconds pass.
    bool runUntil(const std::function<bool()>& done, double maxSeconds);

    // Each gives the event and runs one frame. World points go through the main camera.
    void press(Vec2 world);
    void move(Vec2 world);
    void release(Vec2 world);
    void tap(Vec2 world);                              // press, then release a frame later
    void drag(Vec2 from, Vec2 to, double seconds);     // press, move every frame, release
    void pressScreen(Vec2 screen);
    void moveScreen(Vec2 screen);
    void releaseScreen(Vec2 screen);
    // Taps the centre of the active UI element of that name; false when there is none.
    bool tapUi(const std::string& name);
    void back();

    Vec2 toScreen(Vec2 world) const;
    ObjectHandle find(const std::string& name) const;

    const std::vector<SoundEvent>& sounds() const { return sounds_; }
    const std::vector<LogLine>& logs() const { return logs_; }
    bool logged(const std::string& fragment) const;
    std::vector<std::string> errors() const;
    const std::vector<std::string>& urls() const { return urls_; }
    // The recorded events of a type, in order ("text": a label's object "name" and its "text").
    std::vector<RecordedEvent> events(const std::string& type) const;
    const std::vector<std::string>& scenesLoaded() const { return scenes_; }
    const std::vector<std::string>& spawned() const { return spawns_; }
    bool quitRequested() const { return quit_; }
    std::string pref(const std::string& key, const std::string& fallback = "") const;
    const std::string& prefsFile() const { return prefsFile_; }
    double now() const;

    void onScene(const std::string& name, int index) override;
    void onSpawn(const std::string& name, Vec3 position) override;
    void onSound(const std::string& clip, const std::string& source, bool oneShot) override;
    void onLog(const std::string& line, bool error) override;
    void onUrl(const std::string& url) override;
    void onQuit() override { quit_ = true; }
    void onEvent(const std::string& type, const std::vector<std::pair<std::string, std::string>>& fields) override;

private:
    HarnessOptions options_;
    std::string tempDir_, prefsFile_;
    HeadlessBackend* backend_ = nullptr;
    std::unique_ptr<Engine> engine_;
    std::vector<SoundEvent> sounds_;
    std::vector<LogLine> logs_;
    std::vector<RecordedEvent> events_;
    std::vector<std::string> urls_, scenes_, spawns_;
    bool quit_ = false;
};

}  // namespace engine::testing

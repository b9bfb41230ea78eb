// SPDX-License-Identifier: MIT
#pragma once
// The engine: owns every object, scene and system of one run, and steps frames.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace engine {

struct EngineConfig {
    uint64_t seed = 0;                // 0: seeded from the clock
    std::vector<SceneDef> scenes;     // the build list, by index
    std::string appName;              // the name of the app's folder in the user's configuration folder
    std::string assetRoot = "assets"; // the packaged assets: holds spriteFolder and soundFolder
    std::string spriteFolder = "sprites";
    std::string soundFolder = "sounds";
    // Localised sounds: with a locale ("fi"), a clip P is loaded from soundFolder/fi/P where
    // that file exists, else from soundFolder/P (see engine/audio.h).
    std::string soundLocale;
    std::string prefsFile;            // empty: defaultPrefsFile(appName)
    Platform platform = Platform::Desktop;
    bool threadedLoading = true;      // decode background loads on a worker thread
    // Pictures decoded ahead for a scene that may open next (prefetchScene) hold at most this
    // much memory; past it they are dropped and decoded when that scene loads.
    size_t prefetchBytes = 24u << 20;
};

// What a run did, for traces, tests and bots. Every call is on the main thread.
class Observer {
public:
    virtual ~Observer() = default;
    virtual void onScene(const std::string& /*name*/, int /*index*/) {}
    virtual void onSpawn(const std::string& /*name*/, Vec3 /*position*/) {}
    virtual void onDestroy(const std::string& /*name*/) {}
    virtual void onSound(const std::string& /*clip*/, const std::string& /*source*/, bool /*oneShot*/) {}
    virtual void onLog(const std::string& /*line*/, bool /*error*/) {}
    virtual void onUrl(const std::string& /*url*/) {}
    // A preference stored: told once the file holds it, never for a write that failed.
    virtual void onPref(const std::string& /*key*/, const std::string& /*value*/) {}
    virtual void onQuit() {}
    // Events a game adds to the record (for example its ad calls): a type and named fields.
    virtual void onEvent(const std::string& /*type*/, const std::vector<std::pair<std::string, std::string>>& /*fields*/) {}
};

// The preferences file of a run whose config names none: $XDG_CONFIG_HOME/<appName>/prefs.txt
// when that is an absolute path, else $HOME/.config/<appName>/prefs.txt when HOME is an
// absolute path to a folder, else "": no file, and the run keeps its settings in memory (its
// log says so in one line).
std::string defaultPrefsFile(const std::string& appName);

struct Context;

class Engine {
public:
    Engine(EngineConfig config, std::unique_ptr<Backend> backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Requests the first scene; it is built at the start of the next frame.
    void boot(int buildIndex = 0);
    // Runs one frame. Returns false once quit has been requested.
    bool frame();
    bool quitRequested() const;
    // Why the run cannot go on (a scene that cannot be built, an essential asset missing),
    // or empty. Once set, frame() returns false; the reason has been logged as an error.
    const std::string& failure() const;

    void addObserver(Observer* observer);
    void removeObserver(Observer* observer);
    Backend& backend();
    const EngineConfig& config() const;

private:
    std::unique_ptr<Context> ctx_;
};

}  // namespace engine

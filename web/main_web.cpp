// SPDX-License-Identifier: MIT
// The game in a browser page: the SDL backend on the page's canvas, one engine frame per
// animation frame (the browser calls us; nothing here blocks), the packed assets under
// /assets and the preferences on an IndexedDB-backed folder that outlives a reload.
// The page (shell.html) mounts and loads that folder before main runs and saves it when
// told a preference changed. The page also pauses the game (hidden, or held upright): no
// frame runs then, and the clock goes on from where it stopped.
#include <emscripten.h>

// EM_ASM's JavaScript names its arguments $0, $1, ...; -Wpedantic would stop at each.
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/sdl.h"
#include "engine/trace.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/ads/ad_manager_recipe.h"
#include "game/app/language.h"
#include "game/scenes/build_list.h"

namespace {

constexpr const char* kAssets = "/assets";            // --preload-file puts them here
constexpr const char* kPrefsFile = "/prefs/prefs.txt";  // shell.html mounts /prefs
// Drawing at the display's own pixels costs a frame in proportion to them: above this many
// (a 1920x1080 screen's), the page draws one pixel per CSS pixel and the browser scales up.
// A tablet of 1024x768 points at a ratio of 2 would draw 3.1 million a frame.
constexpr double kMaxDevicePixels = 1920.0 * 1080.0;

// The bundled UI font: the first TrueType file in assets/fonts.
std::string findFont() {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> fonts;
    for (const auto& entry : fs::directory_iterator(fs::path(kAssets) / "fonts", ec))
        if (entry.path().extension() == ".ttf") fonts.push_back(entry.path().string());
    std::sort(fonts.begin(), fonts.end());
    return fonts.empty() ? std::string() : fonts.front();
}

// Tells the page what it must act on: errors for the console, a changed preference (save
// the folder), the first frame (hide the loading bar) and quitting.
class PageBridge : public engine::Observer {
public:
    void onLog(const std::string& line, bool error) override {
        if (error) std::cerr << "numbers: " << line << '\n';
    }
    void onScene(const std::string& name, int index) override {
        EM_ASM({ if (Module.numbersScene) Module.numbersScene(UTF8ToString($0), $1); }, name.c_str(), index);
    }
    void onPref(const std::string& key, const std::string& value) override {
        EM_ASM({ if (Module.numbersPrefsChanged) Module.numbersPrefsChanged(); });
        if (key == game::kLanguageKey)
            EM_ASM({ if (Module.numbersLanguageChosen) Module.numbersLanguageChosen(UTF8ToString($0)); }, value.c_str());
    }
    void onQuit() override {
        EM_ASM({ if (Module.numbersQuit) Module.numbersQuit(); });
    }
};

// The trace's JSON lines, handed to the page one by one (Module.numbersTrace), for the
// browser test. Only a page that asks for it gets it.
class LinesToPage : public std::streambuf {
protected:
    int overflow(int c) override {
        if (c == traits_type::eof()) return 0;
        if (c == '\n') {
            EM_ASM({ Module.numbersTrace(UTF8ToString($0)); }, line_.c_str());
            line_.clear();
        } else {
            line_.push_back(static_cast<char>(c));
        }
        return c;
    }

private:
    std::string line_;
};

struct Page {
    std::unique_ptr<engine::Engine> engine;
    engine::SdlBackend* backend = nullptr;  // owned by the engine
    bool paused = false;
    PageBridge bridge;
    LinesToPage traceLines;
    std::ostream traceStream{&traceLines};
    std::unique_ptr<engine::TraceWriter> trace;
    bool firstFrame = true;
};

// A step of the start, for the browser test's split of the time to the first picture.
void mark(const char* name) {
    EM_ASM({ if (performance.mark) performance.mark('numbers:' + UTF8ToString($0)); }, name);
}

void frame(void* arg) {
    auto* page = static_cast<Page*>(arg);
    if (page->paused) return;
    const double start = emscripten_get_now();
    if (page->firstFrame) mark("frame");
    bool goOn = page->engine->frame();
    if (page->firstFrame) mark("frame-end");
    // For the browser test's benchmark: how long the game's own work took this frame.
    if (page->trace) EM_ASM({ Module.numbersFrameWork = $0; }, emscripten_get_now() - start);
    // The page's first frame is the first with the game's own picture in it, not the first
    // clear to a flat colour before anything is drawn. A run that never draws one (its
    // pictures all failed) still takes the loading bar away after a few seconds.
    constexpr long long kFramesAtMost = 300;
    if (page->firstFrame && page->backend &&
        (page->backend->pictureShown() || engine::frameCount() >= kFramesAtMost)) {
        page->firstFrame = false;
        EM_ASM({ if (Module.numbersFirstFrame) Module.numbersFirstFrame(); });
    }
    if (!goOn) emscripten_cancel_main_loop();
}

}  // namespace

// For the browser test: where the active object (or UI element) of this name is, in screen
// pixels from the top-left of the canvas's logical view. Sets Module.numbersLocated to
// [x, y, width, height of the view] and returns 1, or returns 0 when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE int numbers_locate(const char* name) {
    float x = 0, y = 0;
    int w = engine::screen::width(), h = engine::screen::height();
    // A UI element first, as the script player does: its object's transform is not where
    // it is drawn.
    if (std::optional<engine::Vec2> centre = engine::uiElementCentre(name)) {
        x = centre->x;
        y = centre->y;
    } else if (engine::ObjectHandle object = engine::find(name)) {
        engine::Camera* camera = engine::Camera::main();
        if (!camera) return 0;
        engine::Vec3 s = camera->worldToScreenPoint(object->position());
        x = s.x;
        y = s.y;
    } else {
        return 0;
    }
    EM_ASM({ Module.numbersLocated = ([$0, $1, $2, $3]); }, x, static_cast<float>(h) - y, w, h);
    return 1;
}

// The page has fetched the voices of a language a grown-up chose (shell.html): the game
// loads them again, if it still speaks that language.
extern "C" EMSCRIPTEN_KEEPALIVE void numbers_language_ready(const char* code) {
    if (game::currentLanguage() == code) game::applyLanguage(code);
    engine::wakeSoon();  // called between frames: a still screen shows the new words
}

// The browser's languages, most wanted first (navigator.languages).
std::vector<std::string> browserLanguages() {
    char joined[512] = {};
    EM_ASM({
        var tags = navigator.languages || [navigator.language || ""];
        stringToUTF8(Array.prototype.join.call(tags, ","), $0, $1);
    }, joined, static_cast<int>(sizeof joined));
    std::vector<std::string> tags;
    const std::string all = joined;
    size_t start = 0;
    while (start <= all.size()) {
        size_t comma = all.find(',', start);
        if (comma == std::string::npos) comma = all.size();
        if (comma > start) tags.push_back(all.substr(start, comma - start));
        start = comma + 1;
    }
    return tags;
}

// Called by the page with the Page main handed it (Module.numbersStarted): 1 stops the game
// where it is (no frames, so no clock, no input and no new sounds; the page suspends the
// sound itself), 0 lets it go on from that moment.
extern "C" EMSCRIPTEN_KEEPALIVE void numbers_set_paused(void* arg, int paused) {
    auto* page = static_cast<Page*>(arg);
    if (page->paused && !paused) page->backend->restartClock();
    page->paused = paused != 0;
}

// Seconds of game time, for the browser test.
extern "C" EMSCRIPTEN_KEEPALIVE double numbers_game_time() { return engine::timeNow(); }

int main() {
    mark("main");
    auto page = std::make_unique<Page>();
    try {
        engine::EngineConfig config;
        // House ads unless a grown-up switched them off behind the gate (the preferences).
        game::GameOptions game;
        game.deviceLanguage = game::languageFromTags(browserLanguages());
        config.scenes = game::buildList(game);
        config.assetRoot = kAssets;
        config.prefsFile = kPrefsFile;
        // No worker threads in the page: background loads decode a few files a frame.
        config.threadedLoading = false;

        engine::SdlOptions options;
        // The canvas fills the window and the view follows it through every turn, keeping
        // the landscape shape of this screen (the game lays out each scene for one shape).
        options.width = EM_ASM_INT({ return Math.max(16, Math.round(window.innerWidth)); });
        options.height = EM_ASM_INT({ return Math.max(16, Math.round(window.innerHeight)); });
        options.followWindow = true;
        options.maxFps = 0;  // the browser paces frames to the display
        // Closing the device in a quiet moment would throw the page's AudioContext away,
        // and a new one stays silent until the next touch.
        options.audioSleeps = false;
        // index.html?pixels=device draws at the display's pixels whatever they cost (to
        // measure what the limit saves).
        options.highDpi = EM_ASM_DOUBLE({
            if (/[?&]pixels=device(&|$)/.test(location.search)) return 0;
            var r = window.devicePixelRatio || 1;
            return window.innerWidth * window.innerHeight * r * r;
        }) <= kMaxDevicePixels;
        options.title = "Numbers";
        options.fontFile = findFont();
        std::unique_ptr<engine::SdlBackend> backend = engine::makeSdlBackend(options);
        page->backend = backend.get();
        mark("backend");
        page->engine = std::make_unique<engine::Engine>(std::move(config), std::move(backend));
    } catch (const std::exception& e) {
        std::cerr << "numbers: " << e.what() << '\n';
        return 1;
    }
    page->engine->addObserver(&page->bridge);
    if (EM_ASM_INT({ return typeof Module.numbersTrace === 'function' ? 1 : 0; })) {
        page->trace = std::make_unique<engine::TraceWriter>(page->traceStream);
        page->engine->addObserver(page->trace.get());
    }
    mark("engine");
    page->engine->boot(0);
    mark("boot");
    // The page's pause and resume name this run by its address.
    EM_ASM({ if (Module.numbersStarted) Module.numbersStarted($0); }, page.get());
    // The page's run lives as long as the page: the browser's main loop owns it from here,
    // and this call does not return.
    emscripten_set_main_loop_arg(frame, page.release(), 0, 1);
    return 0;
}

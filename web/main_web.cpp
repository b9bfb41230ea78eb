// SPDX-License-Identifier: MIT
// The game in a browser page: the SDL backend on the page's canvas, one engine frame per
// animation frame (the browser calls us; nothing here blocks), the packed assets under
// /assets and the preferences on an IndexedDB-backed folder that outlives a reload.
// The page (shell.html) mounts and loads that folder before main runs and saves it when
// told a preference changed.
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

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/sdl.h"
#include "engine/trace.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/ads/ad_manager_recipe.h"
#include "game/scenes/build_list.h"

namespace {

constexpr const char* kAssets = "/assets";            // --preload-file puts them here
constexpr const char* kPrefsFile = "/prefs/prefs.txt";  // shell.html mounts /prefs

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
    void onPref(const std::string&, const std::string&) override {
        EM_ASM({ if (Module.numbersPrefsChanged) Module.numbersPrefsChanged(); });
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
    PageBridge bridge;
    LinesToPage traceLines;
    std::ostream traceStream{&traceLines};
    std::unique_ptr<engine::TraceWriter> trace;
    bool firstFrame = true;
};

void frame(void* arg) {
    auto* page = static_cast<Page*>(arg);
    bool goOn = page->engine->frame();
    if (page->firstFrame) {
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

int main() {
    auto page = std::make_unique<Page>();
    try {
        engine::EngineConfig config;
        game::setAdMode(game::AdMode::House);
        config.scenes = game::buildList(game::GameOptions{});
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
        options.title = "Numbers";
        options.fontFile = findFont();
        page->engine = std::make_unique<engine::Engine>(std::move(config), engine::makeSdlBackend(options));
    } catch (const std::exception& e) {
        std::cerr << "numbers: " << e.what() << '\n';
        return 1;
    }
    page->engine->addObserver(&page->bridge);
    if (EM_ASM_INT({ return typeof Module.numbersTrace === 'function' ? 1 : 0; })) {
        page->trace = std::make_unique<engine::TraceWriter>(page->traceStream);
        page->engine->addObserver(page->trace.get());
    }
    page->engine->boot(0);
    // The page's run lives as long as the page: the browser's main loop owns it from here,
    // and this call does not return.
    emscripten_set_main_loop_arg(frame, page.release(), 0, 1);
    return 0;
}

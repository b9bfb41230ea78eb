// The numbers game: command line, backend choice, run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/error.h"
#include "engine/headless.h"
#include "engine/script.h"
#include "engine/trace.h"
#include "game/ads/ad_manager_recipe.h"
#include "game/scenes/build_list.h"
#ifdef NUMBERS_HAVE_SDL
#include "engine/sdl.h"
#endif

namespace {

const char* kUsage =
    "usage: numbers [--window WxH] [--fullscreen] [--ads house|nofill|off] [--prefs FILE]\n"
    "       numbers --headless --frames N [--seed S] [--window WxH] [--scene NAME] [--script FILE] [--trace FILE|-] [--ads MODE] [--prefs FILE]\n"
    "       numbers --screenshot FILE [--frames N] [--scene NAME] [--window WxH] [--seed S] [--script FILE] [--ads MODE] [--prefs FILE]\n";

struct Args {
    bool headless = false;
    bool fullscreen = false;
    long long frames = -1;
    uint64_t seed = 0;
    int width = 1280, height = 800;
    std::string scene, script, trace, screenshot, prefs;
    game::AdMode ads = game::AdMode::House;
};

struct BadArgs {
    std::string why;
};

long long parseCount(const std::string& s, const char* what) {
    try {
        size_t used = 0;
        long long v = std::stoll(s, &used);
        if (used == s.size() && v >= 0) return v;
    } catch (const std::exception&) {
    }
    throw BadArgs{std::string(what) + " must be a whole number >= 0, not \"" + s + "\""};
}

Args parseArgs(int argc, char** argv) {
    Args a;
    auto value = [&](int& i) -> std::string {
        if (i + 1 >= argc) throw BadArgs{std::string(argv[i]) + " needs a value"};
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--headless") a.headless = true;
        else if (arg == "--fullscreen") a.fullscreen = true;
        else if (arg == "--frames") a.frames = parseCount(value(i), "--frames");
        else if (arg == "--seed") a.seed = static_cast<uint64_t>(parseCount(value(i), "--seed"));
        else if (arg == "--scene") a.scene = value(i);
        else if (arg == "--script") a.script = value(i);
        else if (arg == "--trace") a.trace = value(i);
        else if (arg == "--screenshot") a.screenshot = value(i);
        else if (arg == "--prefs") a.prefs = value(i);
        else if (arg == "--ads") {
            std::string v = value(i);
            std::optional<game::AdMode> mode = game::parseAdMode(v);
            if (!mode) throw BadArgs{"--ads takes house, nofill or off, not \"" + v + "\""};
            a.ads = *mode;
        } else if (arg == "--window") {
            std::string v = value(i);
            int w = 0, h = 0;
            char x = 0, extra = 0;
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 16 || h < 16 ||
                w > 16384 || h > 16384)
                throw BadArgs{"--window takes WxH in pixels, for example 1280x800, not \"" + v + "\""};
            a.width = w;
            a.height = h;
        } else {
            throw BadArgs{"unknown argument \"" + arg + "\""};
        }
    }
    if (a.headless && a.frames < 0) throw BadArgs{"--headless needs --frames N"};
    if (a.headless && !a.screenshot.empty()) throw BadArgs{"--headless and --screenshot do not go together"};
    if (!a.headless && !a.trace.empty()) throw BadArgs{"--trace needs --headless"};
    if (!a.headless && a.screenshot.empty() && !a.script.empty()) throw BadArgs{"--script needs --headless or --screenshot"};
    if (a.headless && a.fullscreen) throw BadArgs{"--fullscreen needs a window"};
    return a;
}

// The packaged assets: next to the executable, under the install prefix, or in the source tree.
std::string findAssets(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    fs::path dir = exe.parent_path();
    for (const fs::path& p : {dir / "assets", dir / "../share/numbers/assets"})
        if (fs::is_directory(p / "sprites")) return fs::weakly_canonical(p).string();
#ifdef NUMBERS_SOURCE_ASSETS
    if (fs::is_directory(fs::path(NUMBERS_SOURCE_ASSETS) / "sprites")) return NUMBERS_SOURCE_ASSETS;
#endif
    return (dir / "assets").string();
}

// The bundled UI font: the first TrueType file in assets/fonts.
std::string findFont(const std::string& assetRoot) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> fonts;
    for (const auto& entry : fs::directory_iterator(fs::path(assetRoot) / "fonts", ec))
        if (entry.path().extension() == ".ttf") fonts.push_back(entry.path().string());
    std::sort(fonts.begin(), fonts.end());
    return fonts.empty() ? std::string() : fonts.front();
}

// Headless runs and screenshots keep their preferences apart from the player's: in the
// file given, else in a temporary folder that goes with the run.
class RunPrefs {
public:
    explicit RunPrefs(const std::string& given) {
        if (!given.empty()) {
            file_ = given;
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "numbers-run-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            dir_ = pattern;
            file_ = dir_ + "/prefs.txt";
        }
    }
    ~RunPrefs() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    RunPrefs(const RunPrefs&) = delete;
    RunPrefs& operator=(const RunPrefs&) = delete;
    const std::string& file() const { return file_; }

private:
    std::string dir_, file_;
};

engine::EngineConfig makeConfig(const Args& a, const char* argv0) {
    engine::EngineConfig config;
    config.seed = a.seed;
    game::setAdMode(a.ads);
    game::GameOptions options;
    options.firstScene = a.scene;
    config.scenes = game::buildList(options);
    config.assetRoot = findAssets(argv0);
    return config;
}

// The actions of --script, if given; false (with a message) when it cannot be read.
bool readScript(const Args& a, std::vector<engine::ScriptAction>& actions) {
    if (a.script.empty()) return true;
    std::ifstream in(a.script);
    if (!in) {
        std::cerr << "numbers: cannot read the script " << a.script << '\n';
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        actions = engine::parseScript(text.str());
    } catch (const engine::EngineError& e) {
        std::cerr << "numbers: " << e.what() << '\n' << kUsage;
        return false;
    }
    return true;
}

int runHeadless(const Args& a, const char* argv0) {
    std::ofstream traceFile;
    std::ostream* traceOut = nullptr;
    if (a.trace == "-") {
        traceOut = &std::cout;
    } else if (!a.trace.empty()) {
        traceFile.open(a.trace);
        if (!traceFile) {
            std::cerr << "numbers: cannot write the trace to " << a.trace << '\n';
            return 1;
        }
        traceOut = &traceFile;
    }
    std::vector<engine::ScriptAction> actions;
    if (!readScript(a, actions)) return 2;
    engine::EngineConfig config = makeConfig(a, argv0);
    RunPrefs prefs(a.prefs);
    config.prefsFile = prefs.file();
    // Repeatable runs: decode background loads on the main thread, a few files a frame.
    config.threadedLoading = false;
    if (config.seed == 0) config.seed = 1;
    auto backend = std::make_unique<engine::HeadlessBackend>(a.width, a.height, 1.0 / 60);
    engine::HeadlessBackend& headless = *backend;
    engine::Engine engine(std::move(config), std::move(backend));
    std::unique_ptr<engine::TraceWriter> trace;
    if (traceOut) {
        trace = std::make_unique<engine::TraceWriter>(*traceOut);
        engine.addObserver(trace.get());
    }
    engine::ScriptPlayer player(std::move(actions), headless, [&](const std::string& note) {
        if (trace) trace->write("script", {{"text", note}});
    });
    engine.boot(0);
    for (long long f = 0; f < a.frames; ++f) {
        player.beforeFrame(static_cast<double>(f) * headless.step());
        if (!engine.frame()) break;
    }
    return 0;
}

#ifdef NUMBERS_HAVE_SDL
// A screenshot's scripted input: the SDL backend with the script's presses added to its own
// events. The script player queues them on a headless backend used only as the queue.
class ScriptedWindow : public engine::Backend {
public:
    ScriptedWindow(std::unique_ptr<engine::SdlBackend> sdl, std::vector<engine::ScriptAction> actions)
        : sdl_(std::move(sdl)),
          queue_(sdl_->width(), sdl_->height()),
          player_(std::move(actions), queue_, [](const std::string& note) { std::cerr << "numbers: " << note << '\n'; }) {}
    engine::SdlBackend& sdl() { return *sdl_; }

    int width() const override { return sdl_->width(); }
    int height() const override { return sdl_->height(); }
    void pollEvents(std::vector<engine::InputEvent>& out) override {
        sdl_->pollEvents(out);
        player_.beforeFrame(static_cast<double>(frame_++) * queue_.step());
        queue_.pollEvents(out);
    }
    double frameTime() override { return sdl_->frameTime(); }
    engine::DecodedImage decodeImage(const std::string& f) override { return sdl_->decodeImage(f); }
    engine::DecodedSound decodeSound(const std::string& f) override { return sdl_->decodeSound(f); }
    uint32_t uploadImage(engine::DecodedImage i) override { return sdl_->uploadImage(std::move(i)); }
    uint32_t uploadSound(engine::DecodedSound s) override { return sdl_->uploadSound(std::move(s)); }
    void play(uint32_t s, uint32_t v, float vol, bool once) override { sdl_->play(s, v, vol, once); }
    void stop(uint32_t v) override { sdl_->stop(v); }
    void render(const engine::DrawList& list) override { sdl_->render(list); }
    void openUrl(const std::string& url) override { sdl_->openUrl(url); }
    bool threadsAvailable() const override { return sdl_->threadsAvailable(); }
    std::vector<std::string> takeMessages() override { return sdl_->takeMessages(); }

private:
    std::unique_ptr<engine::SdlBackend> sdl_;
    engine::HeadlessBackend queue_;
    engine::ScriptPlayer player_;
    long long frame_ = 0;
};

// In a window the log's errors go to standard error; the rest of the log is for traces.
class ErrorsToStderr : public engine::Observer {
public:
    void onLog(const std::string& line, bool error) override {
        if (error) std::cerr << "numbers: " << line << '\n';
    }
};

int runWindow(const Args& a, const char* argv0) {
    engine::EngineConfig config = makeConfig(a, argv0);
    engine::SdlOptions options;
    options.width = a.width;
    options.height = a.height;
    options.fullscreen = a.fullscreen;
    options.fontFile = findFont(config.assetRoot);
    bool shot = !a.screenshot.empty();
    std::optional<RunPrefs> prefs;
    if (shot || !a.prefs.empty()) {
        prefs.emplace(a.prefs);
        config.prefsFile = prefs->file();
    }
    if (shot) {
        // Repeatable pictures: the software renderer, no display needed, a fixed seed.
        // screenshotFile also gives a fixed 1/60 s step, so N frames are N/60 s anywhere.
        options.screenshotFile = a.screenshot;
        options.offscreen = true;
        options.software = true;
        options.audio = false;
        if (config.seed == 0) config.seed = 1;
    }
    std::vector<engine::ScriptAction> actions;
    if (!readScript(a, actions)) return 2;
    std::unique_ptr<engine::SdlBackend> window = engine::makeSdlBackend(options);
    engine::SdlBackend& sdl = *window;
    std::unique_ptr<engine::Backend> backend;
    if (actions.empty())
        backend = std::move(window);
    else
        backend = std::make_unique<ScriptedWindow>(std::move(window), std::move(actions));
    engine::Engine engine(std::move(config), std::move(backend));
    ErrorsToStderr errors;
    engine.addObserver(&errors);
    engine.boot(0);
    long long frames = shot ? (a.frames < 0 ? 60 : std::max(1LL, a.frames)) : a.frames;
    for (long long f = 0; frames < 0 || f < frames; ++f) {
        if (shot && f == frames - 1) sdl.captureNextFrame(a.screenshot);
        if (!engine.frame()) break;
    }
    return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    Args args;
    try {
        args = parseArgs(argc, argv);
    } catch (const BadArgs& bad) {
        std::cerr << "numbers: " << bad.why << '\n' << kUsage;
        return 2;
    }
    try {
        if (args.headless) return runHeadless(args, argv[0]);
#ifdef NUMBERS_HAVE_SDL
        return runWindow(args, argv[0]);
#else
        std::cerr << "numbers: this build has no window; run with --headless\n";
        return 2;
#endif
    } catch (const std::exception& e) {
        std::cerr << "numbers: " << e.what() << '\n';
        return 1;
    }
}

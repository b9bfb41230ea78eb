// SPDX-License-Identifier: MIT
// The numbers game: command line, backend choice, run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/engine.h"
#include "engine/error.h"
#include "engine/files.h"
#include "engine/headless.h"
#include "engine/script.h"
#include "engine/trace.h"
#include "game/ads/ad_manager_recipe.h"
#include "game/app/language.h"
#include "game/bench_log.h"
#include "game/run_folder.h"
#include "game/stop_signal.h"
#include "game/scenes/build_list.h"
#ifdef NUMBERS_HAVE_SDL
#include "engine/sdl.h"
#endif

namespace {

const char* kUsage =
    "usage: numbers [--window WxH] [--fullscreen] [--frames N] [--script FILE] [--ads house|nofill|off] [--prefs FILE] [--lang CODE] [--bench FILE]\n"
    "       numbers --headless --frames N [--seed S] [--window WxH] [--scene NAME] [--script FILE] [--trace FILE|-] [--ads MODE] [--prefs FILE] [--lang CODE]\n"
    "       numbers --screenshot FILE [--frames N] [--scene NAME] [--window WxH] [--seed S] [--script FILE] [--ads MODE] [--prefs FILE] [--lang CODE] [--check-damage]\n"
    "       numbers --help | --version\n";

// One line of --help per option.
struct OptionHelp {
    const char* option;
    const char* what;
};
const OptionHelp kOptions[] = {
    {"--window WxH", "window size in pixels (default 1280x800); in headless runs, the screen size"},
    {"--fullscreen", "fill the screen"},
    {"--ads house|nofill|off", "the ad layer for this run: our own house ads (default, unless switched off behind the gate), no fill, or none"},
    {"--prefs FILE", "keep the settings in FILE instead of the player's own file"},
    {"--lang CODE", "speak the language CODE (en fi cs ca ru it de fr es pt), whatever the settings say"},
    {"--headless", "run with no window and no sound, in steps of 1/60 s (needs --frames)"},
    {"--frames N", "stop after N frames (a window runs until closed without it)"},
    {"--seed S", "seed the random draws, for repeatable runs"},
    {"--scene NAME", "start at the scene NAME instead of the menu"},
    {"--script FILE", "play the taps and drags of FILE (headless, in a window or a screenshot)"},
    {"--trace FILE|-", "headless: write what happens as JSON lines to FILE or standard output"},
    {"--screenshot FILE", "render N frames (default 60) with no display and write the last as PNG"},
    {"--check-damage", "with --screenshot: draw every frame both by its changes and whole, and compare the pictures"},
    {"--bench FILE", "in a window: write frame and scene timings as JSON lines to FILE (bench/measure.py)"},
    {"--help", "print this help and exit"},
    {"--version", "print the name and version and exit"},
};

void printHelp() {
    std::cout << kUsage << "\nA game of the numbers 1 to 10 for young children.\n\noptions:\n";
    for (const OptionHelp& o : kOptions) {
        std::string option = o.option;
        option.resize(std::max<size_t>(option.size() + 2, 26), ' ');
        std::cout << "  " << option << o.what << '\n';
    }
}

struct Args {
    bool help = false, version = false;  // print and exit, whatever else is given
    bool headless = false;
    bool fullscreen = false;
    bool checkDamage = false;
    long long frames = -1;
    uint64_t seed = 0;
    int width = 1280, height = 800;
    std::string scene, script, trace, screenshot, prefs, bench, lang;
    std::vector<engine::ScriptAction> actions;  // read from script
    std::optional<game::AdMode> ads;  // none: the grown-ups' switch decides
};

struct BadArgs {
    std::string why;
};

// Digits only: no sign, no spaces, nothing after.
bool allDigits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// Any 64-bit unsigned number: digits only, no larger than 2^64 - 1.
uint64_t parseSeed(const std::string& s) {
    uint64_t v = 0;
    bool ok = allDigits(s) && s.size() <= 20;
    for (size_t i = 0; ok && i < s.size(); ++i) {
        const uint64_t digit = static_cast<uint64_t>(s[i] - '0');
        ok = v <= (UINT64_MAX - digit) / 10;
        v = v * 10 + digit;
    }
    if (!ok) throw BadArgs{"--seed must be a whole number from 0 to 18446744073709551615, not \"" + s + "\""};
    return v;
}

long long parseCount(const std::string& s, const char* what) {
    try {
        if (allDigits(s)) return std::stoll(s);
    } catch (const std::exception&) {
    }
    throw BadArgs{std::string(what) + " must be a whole number >= 0, not \"" + s + "\""};
}

// No screen is larger than 8K (7680 x 4320, either way up): a larger window or screenshot
// would only cost memory.
constexpr int kMaxWindowSide = 7680;
constexpr long long kMaxWindowPixels = 7680LL * 4320;

void parseWindow(const std::string& v, int& width, int& height) {
    const size_t x = v.find_first_of("xX");
    const std::string w = x == std::string::npos ? v : v.substr(0, x);
    const std::string h = x == std::string::npos ? std::string() : v.substr(x + 1);
    if (allDigits(w) && allDigits(h) && w.size() <= 5 && h.size() <= 5) {
        const int wi = std::stoi(w), hi = std::stoi(h);
        if (wi >= 16 && hi >= 16 && wi <= kMaxWindowSide && hi <= kMaxWindowSide &&
            static_cast<long long>(wi) * hi <= kMaxWindowPixels) {
            width = wi;
            height = hi;
            return;
        }
    }
    throw BadArgs{"--window takes WxH in pixels, 16 to " + std::to_string(kMaxWindowSide) +
                  " a side and no larger than 7680x4320 in all, for example 1280x800, not \"" + v + "\""};
}

// A folder opens as an empty stream, and a huge file would be read whole: both refused. So is
// a file that does not hold the bytes its size says (/proc's files say 0 and hold more; a
// file cut while read holds fewer): what it holds is not what was named.
std::vector<engine::ScriptAction> readScript(const std::string& file) {
    std::error_code ec;
    const bool regular = std::filesystem::is_regular_file(file, ec);
    const std::uintmax_t size = regular ? std::filesystem::file_size(file, ec) : 0;
    std::ifstream in(file, std::ios::binary);
    if (!regular || ec || !in) throw BadArgs{"cannot read the script " + file + " (not a regular file that can be read)"};
    if (size > engine::kMaxScriptBytes)
        throw BadArgs{"the script " + file + " is larger than " + std::to_string(engine::kMaxScriptBytes) + " bytes"};
    // One byte more than the size, to see whether there is more.
    std::string text(static_cast<size_t>(size) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad() || text.size() != size)
        throw BadArgs{"cannot read the script " + file + " (it holds other than the " + std::to_string(size) +
                      " bytes its size says)"};
    try {
        return engine::parseScript(text);
    } catch (const engine::EngineError& e) {
        throw BadArgs{e.what()};
    }
}

std::string findAssets(const char* argv0);

Args parseArgs(int argc, char** argv) {
    Args a;
    auto value = [&](int& i) -> std::string {
        if (i + 1 >= argc) throw BadArgs{std::string(argv[i]) + " needs a value"};
        return argv[++i];
    };
    // A file or scene name: an empty one names nothing (and would quietly mean "none").
    auto named = [&](int& i) -> std::string {
        std::string v = value(i);
        if (v.empty()) throw BadArgs{std::string(argv[i - 1]) + " needs a name, not an empty one"};
        return v;
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "--version") {
            (arg == "--help" ? a.help : a.version) = true;
            return a;
        }
        if (arg == "--headless") a.headless = true;
        else if (arg == "--fullscreen") a.fullscreen = true;
        else if (arg == "--check-damage") a.checkDamage = true;
        else if (arg == "--frames") a.frames = parseCount(value(i), "--frames");
        else if (arg == "--seed") a.seed = parseSeed(value(i));
        else if (arg == "--scene") a.scene = named(i);
        else if (arg == "--script") a.script = named(i);
        else if (arg == "--trace") a.trace = named(i);
        else if (arg == "--screenshot") a.screenshot = named(i);
        else if (arg == "--prefs") a.prefs = named(i);
        else if (arg == "--bench") a.bench = named(i);
        else if (arg == "--lang") {
            a.lang = value(i);
            if (!game::isLanguage(a.lang)) {
                std::string known;
                for (const game::Language& l : game::languages()) known += std::string(known.empty() ? "" : " ") + l.code;
                throw BadArgs{"--lang takes one of " + known + ", not \"" + a.lang + "\""};
            }
            // A language half there would speak English clip by clip.
            const std::string sounds = (std::filesystem::path(findAssets(argv[0])) / "sounds").string();
            if (std::string missing = game::firstMissingClip(sounds, a.lang); !missing.empty())
                throw BadArgs{"--lang " + a.lang + ": the language is not whole here, its clip " + missing +
                              " is missing"};
        }
        else if (arg == "--ads") {
            std::string v = value(i);
            std::optional<game::AdMode> mode = game::parseAdMode(v);
            if (!mode) throw BadArgs{"--ads takes house, nofill or off, not \"" + v + "\""};
            a.ads = *mode;
        } else if (arg == "--window") {
            parseWindow(value(i), a.width, a.height);
        } else {
            throw BadArgs{"unknown argument \"" + arg + "\""};
        }
    }
    if (a.headless && a.frames < 0) throw BadArgs{"--headless needs --frames N"};
    if (a.headless && !a.screenshot.empty()) throw BadArgs{"--headless and --screenshot do not go together"};
    if (!a.headless && !a.trace.empty()) throw BadArgs{"--trace needs --headless"};
    if (a.headless && a.fullscreen) throw BadArgs{"--fullscreen needs a window"};
    if (!a.bench.empty() && (a.headless || !a.screenshot.empty())) throw BadArgs{"--bench needs a window"};
    if (a.checkDamage && a.screenshot.empty()) throw BadArgs{"--check-damage needs --screenshot"};
    if (!a.scene.empty()) {
        try {
            game::GameOptions options;
            options.firstScene = a.scene;
            game::buildList(options);
        } catch (const engine::EngineError& e) {
            throw BadArgs{std::string("--scene: ") + e.what()};
        }
    }
    if (!a.script.empty()) a.actions = readScript(a.script);
    return a;
}

// The packaged assets: next to the executable, where the install put them relative to the
// executable (so any prefix works), or in the source tree for a build that is not installed.
std::string findAssets(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    fs::path dir = exe.parent_path();
    for (const fs::path& p : {dir / "assets", dir / NUMBERS_INSTALLED_ASSETS})
        if (fs::is_directory(p / "sprites")) return fs::weakly_canonical(p).string();
#ifdef NUMBERS_SOURCE_ASSETS
    if (fs::is_directory(fs::path(NUMBERS_SOURCE_ASSETS) / "sprites")) return NUMBERS_SOURCE_ASSETS;
#endif
    return (dir / "assets").string();
}

// The UI font. Every number on a board and the gate's sum are drawn with it, so it is as
// essential as the pictures: without it the games would show empty boards.
constexpr const char* kFontFile = "fonts/Quicksand-Bold.ttf";

std::string fontPath(const std::string& assetRoot) { return (std::filesystem::path(assetRoot) / kFontFile).string(); }

// Why the font cannot serve (missing, a broken link, unreadable, not a font), or empty.
std::string fontProblem(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "missing asset: " + file;
    char tag[4] = {};
    in.read(tag, 4);
    const std::string magic(tag, static_cast<size_t>(in.gcount()));
    // TrueType, OpenType with CFF outlines, and Apple's TrueType tag.
    if (magic != std::string("\0\1\0\0", 4) && magic != "OTTO" && magic != "true")
        return "unreadable asset (not a font): " + file;
#ifdef NUMBERS_HAVE_SDL
    // Opened and drawn with for real: a cut or damaged font would draw blank numbers.
    in.close();
    if (std::string why = engine::fontProblem(file); !why.empty())
        return "unreadable asset (damaged font: " + why + "): " + file;
#endif
    return "";
}

using game::RunPrefs;

engine::EngineConfig makeConfig(const Args& a, const char* argv0) {
    engine::EngineConfig config;
    config.seed = a.seed;
    if (a.ads) game::setAdMode(*a.ads);
    game::GameOptions options;
    options.firstScene = a.scene;
    options.language = a.lang;
    options.deviceLanguage = game::languageFromEnvironment([](const char* name) { return std::getenv(name); });
    config.scenes = game::buildList(options);
    config.appName = "numbers";
    config.assetRoot = findAssets(argv0);
    return config;
}

// The log's errors also go to standard error; the rest of the log is for traces.
class ErrorsToStderr : public engine::Observer {
public:
    void onLog(const std::string& line, bool error) override {
        if (error) std::cerr << "numbers: " << line << '\n';
    }
};

int runHeadless(const Args& a, const char* argv0) {
    // A trace file is written beside its name and put in place when the run ends: a run
    // killed outright leaves no half trace under it.
    std::optional<engine::PendingFile> pendingTrace;
    std::ofstream traceFile;
    std::ostream* traceOut = nullptr;
    if (a.trace == "-") {
        traceOut = &std::cout;
    } else if (!a.trace.empty()) {
        pendingTrace.emplace(a.trace);
        if (pendingTrace->error().empty()) traceFile.open(pendingTrace->temporary(), std::ios::binary | std::ios::trunc);
        if (!traceFile.is_open() || !traceFile) {
            const std::string why = pendingTrace->error();
            std::cerr << "numbers: cannot write the trace to " << a.trace << (why.empty() ? "" : ": " + why) << '\n';
            return 1;
        }
        traceOut = &traceFile;
    }
    const auto traceInPlace = [&]() -> bool {
        if (!pendingTrace) return true;
        traceFile.close();
        std::string why = traceFile ? pendingTrace->commit() : "a write failed";
        if (why.empty()) return true;
        std::cerr << "numbers: cannot write the trace to " << a.trace << ": " << why << '\n';
        return false;
    };
    engine::EngineConfig config = makeConfig(a, argv0);
    if (std::string why = fontProblem(fontPath(config.assetRoot)); !why.empty()) {
        std::cerr << "numbers: " << why << '\n';
        return 1;
    }
    RunPrefs prefs(a.prefs);
    config.prefsFile = prefs.file();
    // Repeatable runs: decode background loads on the main thread, a few files a frame.
    config.threadedLoading = false;
    if (config.seed == 0) config.seed = 1;
    auto backend = std::make_unique<engine::HeadlessBackend>(a.width, a.height, 1.0 / 60);
    engine::HeadlessBackend& headless = *backend;
    ErrorsToStderr errors;  // outlives the engine, which may log while it shuts down
    engine::Engine engine(std::move(config), std::move(backend));
    std::unique_ptr<engine::TraceWriter> trace;
    if (traceOut) {
        trace = std::make_unique<engine::TraceWriter>(*traceOut);
        engine.addObserver(trace.get());
    }
    engine.addObserver(&errors);
    engine::ScriptPlayer player(a.actions, headless, [&](const std::string& note) {
        if (trace) trace->write("script", {{"text", note}});
    });
    engine.boot(0);
    for (long long f = 0; f < a.frames && !game::stopSignal(); ++f) {
        player.beforeFrame(static_cast<double>(f) * headless.step());
        if (!engine.frame()) break;
    }
    const std::string failure = engine.failure();
    // What happened up to a stop is a whole record too: the trace is kept.
    if (trace) engine.removeObserver(trace.get());
    const bool traced = traceInPlace();
    if (int signal = game::stopSignal()) return game::stoppedStatus(signal);
    // The reason is on standard error (and in the trace) already.
    return failure.empty() && traced ? 0 : 1;
}

#ifdef NUMBERS_HAVE_SDL

int runWindow(const Args& a, const char* argv0) {
    engine::EngineConfig config = makeConfig(a, argv0);
    engine::SdlOptions options;
    options.width = a.width;
    options.height = a.height;
    options.fullscreen = a.fullscreen;
    // A window taller than wide keeps the whole landscape view in sight, with bars above and
    // below, as a tablet turned to portrait does in the browser: the scenes are laid out for
    // a landscape view. Wider windows show the view they are given.
    options.followWindow = !a.fullscreen && a.height > a.width;
    options.title = "Numbers";
    options.fontFile = fontPath(config.assetRoot);
    const std::string fontWhy = fontProblem(options.fontFile);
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
        // Loads decode on the main thread a few files a frame, as in headless runs, so frame N
        // shows the same moment of the game however fast this machine decodes.
        config.threadedLoading = false;
        options.checkDamage = a.checkDamage;
    }
    std::unique_ptr<game::BenchLog> bench;
    if (!a.bench.empty()) {
        bench = std::make_unique<game::BenchLog>(a.bench);
        if (!bench->good()) {
            std::cerr << "numbers: cannot write the bench log to " << a.bench << '\n';
            return 1;
        }
        options.onFrame = [log = bench.get()](const engine::FrameTiming& f) { log->onFrame(f); };
    }
    if (!fontWhy.empty()) {
        std::cerr << "numbers: " << fontWhy << '\n';
        if (!shot) {
            options.fontFile.clear();  // the backend would report it a second time
            try {
                engine::makeSdlBackend(options)->showError("The game cannot start: " + fontWhy);
            } catch (const std::exception&) {
                // No window to show the box in: the line above says it.
            }
        }
        return 1;
    }
    std::unique_ptr<engine::SdlBackend> backend = engine::makeSdlBackend(options);
    engine::SdlBackend& sdl = *backend;
    ErrorsToStderr errors;  // outlives the engine, which may log while it shuts down
    engine::Engine engine(std::move(config), std::move(backend));
    engine.addObserver(&errors);
    if (bench) engine.addObserver(bench.get());
    // Scripted play in the window: the same events a child's hand would give.
    engine::ScriptPlayer player(
        a.actions, [&sdl](const engine::InputEvent& e) { sdl.inject(e); },
        [](const std::string& note) { engine::log(note); });
    engine.boot(0);
    long long frames = shot ? (a.frames < 0 ? 60 : std::max(1LL, a.frames)) : a.frames;
    for (long long f = 0; (frames < 0 || f < frames) && !game::stopSignal(); ++f) {
        // The time the coming frame will have: fixed steps in a screenshot, else about the last.
        player.beforeFrame(shot ? static_cast<double>(f) / 60 : engine::timeNow());
        if (shot && f == frames - 1) sdl.captureNextFrame(a.screenshot);
        // A bounded run (a test's, a measurement's) counts frames: a still screen must not
        // sleep through them waiting for input that never comes.
        if (frames >= 0) engine::wakeSoon();
        if (!engine.frame()) break;
    }
    // A run stopped by a signal or a failure is no picture of what was asked for.
    if (int signal = game::stopSignal()) {
        sdl.discardScreenshot();
        return game::stoppedStatus(signal);
    }
    if (!engine.failure().empty()) {
        sdl.discardScreenshot();
        sdl.showError("The game cannot start: " + engine.failure());
        return 1;
    }
    if (a.checkDamage) {
        const engine::DamageCheck check = sdl.damageCheck();
        std::cout << "numbers: " << check.frames << " frames drawn by their changes and whole, " << check.mismatches
                  << " differing" << (check.first.empty() ? "" : " (first at " + check.first + ")")
                  << "; on average " << std::lround(check.redrawn * 100) << "% of the view redrawn, the scenery composed "
                  << check.composed << " times\n";
        if (check.mismatches > 0 || check.frames == 0) return 1;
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
    if (args.help) {
        printHelp();
        return 0;
    }
    if (args.version) {
        std::cout << "numbers " << NUMBERS_VERSION << '\n';
        return 0;
    }
    game::catchStopSignals();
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

// SPDX-License-Identifier: MIT
// The SDL2 backend: window, renderer, images, input and the frame clock. The mixer and the
// text cache live in their own files.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <map>
#include <set>
#include <utility>

#include "asset_info.h"
#include "engine/app.h"
#include "engine/error.h"
#include "engine/files.h"
#include "engine/sdl.h"
#include "sdl_parts.h"

namespace engine {

namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

[[noreturn]] void sdlFail(const std::string& what) { throw EngineError(what + ": " + SDL_GetError()); }

// The longest a still pass sleeps without input, a guard only: what is scheduled, the sound
// device's sleep and wakeSoon (a termination signal's too) end a rest when they are due.
constexpr double kLongestRest = 10;

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Whether OpenGL here would run on a GPU. Without one, Mesa's software GL (llvmpipe) would
// draw: it loads LLVM (about 50 MiB resident and 0.1 s before the first picture) and starts
// threads, to draw a 2D game that SDL's own software renderer draws with none of that (a
// busy scene takes it about twice the time per frame, still within a frame at 1280x800).
// A render driver the player names in SDL_RENDER_DRIVER is taken as it stands; "software"
// is SDL's own, so it takes the software path, whose window loads no GL at all (else SDL
// would load the GL driver for the window and unload it again).
bool gpuPresent() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (const char* driver = std::getenv("SDL_RENDER_DRIVER"); driver && *driver)
        return std::string(driver) != "software";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

bool displayReachable() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas is the display
#endif
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// SDL_Init of video and events. On X, SDL opens an input method for typed text, and the
// one built into Xlib reads and parses the locale's whole compose table (thousands of
// lines) at every start: about 10 ms of CPU, with nothing cached. Nothing in the game takes
// typed text, so its input method gets an empty table; key presses are not touched. Only
// for this call: programs started later (the browser opened for a link) get the player's own.
bool startVideo() {
#ifndef __EMSCRIPTEN__
    if (!std::getenv("XCOMPOSEFILE")) {
        setenv("XCOMPOSEFILE", "/dev/null", 1);
        const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        unsetenv("XCOMPOSEFILE");
        return started;
    }
#endif
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

// Every field of DrawItem, so that adding one stops the build here until sameItem looks at it.
struct DrawItemFields {
    DrawKind kind;
    uint32_t texture;
    Rect source, dest;
    Vec2 pivot;
    float rotation;
    bool flipX;
    Color color;
    std::string text;
    float fontSize;
    TextAlign align;
    int order;
    float depth;
    uint64_t sequence;
};
static_assert(sizeof(DrawItemFields) == sizeof(DrawItem), "DrawItem changed: update sameItem");

// Whether two items put the same pixels on screen (order, depth and sequence only sorted them).
bool sameItem(const DrawItem& a, const DrawItem& b) {
    return a.kind == b.kind && a.texture == b.texture && a.source == b.source && a.dest == b.dest &&
           a.pivot == b.pivot && a.rotation == b.rotation && a.flipX == b.flipX && a.color == b.color &&
           a.text == b.text && a.fontSize == b.fontSize && a.align == b.align;
}

// A region in picture pixels as texture pixels: its edges scaled and rounded, so that regions
// side by side stay side by side; never empty. A texture at full size takes it as it stands.
SDL_Rect sourceRect(const Rect& region, float scaleX, float scaleY) {
    if (scaleX == 1 && scaleY == 1)
        return {static_cast<int>(std::lround(region.x)), static_cast<int>(std::lround(region.y)),
                static_cast<int>(std::lround(region.w)), static_cast<int>(std::lround(region.h))};
    auto edge = [](float v, float scale) { return static_cast<int>(std::lround(v * scale)); };
    int x0 = edge(region.x, scaleX), y0 = edge(region.y, scaleY);
    int x1 = edge(region.x + region.w, scaleX), y1 = edge(region.y + region.h, scaleY);
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

bool sameFrame(const DrawList& a, const DrawList& b) {
    auto sameLayer = [](const std::vector<DrawItem>& x, const std::vector<DrawItem>& y) {
        return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), sameItem);
    };
    return a.clear == b.clear && sameLayer(a.world, b.world) && sameLayer(a.ui, b.ui) && sameLayer(a.gui, b.gui);
}

// Whether a frame holds a picture of the game: a visible sprite, not only the clear colour.
bool hasPicture(const DrawList& list) {
    for (const auto* layer : {&list.world, &list.ui, &list.gui})
        for (const DrawItem& item : *layer)
            if (item.kind == DrawKind::Sprite && item.texture != 0 && item.color.a > 0) return true;
    return false;
}

class SdlBackendImpl final : public SdlBackend {
public:
    explicit SdlBackendImpl(const SdlOptions& options);
    ~SdlBackendImpl() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    void pollEvents(std::vector<InputEvent>& out) override;
    double frameTime() override;
    DecodedImage decodeImage(const std::string& file) override;
    DecodedSound decodeSound(const std::string& file) override { return mixer_->decode(file); }
    uint32_t uploadImage(DecodedImage image) override;
    void releaseImage(uint32_t texture) override {
        if (texture == 0 || texture > textures_.size()) return;
        Texture& t = textures_[texture - 1];
        t.parked = false;
        // Its copies and a scenery composed with it go too, a parked picture's as well: a
        // scene's switch frees the scene before's pixels before the new scene's come in.
        dropStretched(texture);
        auto drawsIt = [&](const DrawItem& item) { return item.kind == DrawKind::Sprite && item.texture == texture; };
        if (std::any_of(scenery_.items.begin(), scenery_.items.end(), drawsIt)) {
            dropScenery();
            composeLimit_ = SIZE_MAX;
        }
        released_ = true;
        if (!t.texture) return;
        SDL_DestroyTexture(t.texture);
        t.texture = nullptr;
    }
    uint32_t uploadSound(DecodedSound sound) override { return mixer_->upload(std::move(sound)); }
    void play(uint32_t sound, uint32_t voice, float volume, bool oneShot) override {
        mixer_->play(sound, voice, volume, oneShot);
    }
    void stop(uint32_t voice) override { mixer_->stop(voice); }
    void render(const DrawList& list) override;
    void pace() override { capFrameRate(); }
    void rest(double seconds) override;
    void wake() override;
    bool wantsFrame() const override { return stale_ || shown_.width != width_ || shown_.height != height_; }
    void openUrl(const std::string& url) override;
    std::vector<std::string> takeMessages() override { return mixer_->takeNotes(); }
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    bool threadsAvailable() const override { return false; }  // a page built without pthreads
#endif

    void captureNextFrame(const std::string& pngFile) override { capture_ = pngFile; }
    void discardScreenshot() override { screenshotFile_.clear(); }
    bool audioOpen() const override { return mixer_->open(); }
    bool pictureShown() const override { return pictureShown_; }
    void inject(const InputEvent& event) override { injected_.push_back(event); }
    void restartClock() override { lastFrame_ = 0; }
    void showError(const std::string& message) override {
        // No one sees a box on a driver without a display, and one shown elsewhere would wait.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (offscreen_ || driver == "dummy" || driver == "offscreen") return;
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Numbers", message.c_str(), window_);
    }

    DamageCheck damageCheck() const override {
        DamageCheck c = check_;
        c.redrawn = changedFrames_ > 0 ? redrawnSum_ / static_cast<double>(changedFrames_) : 0;
        c.composed = composed_;
        c.lastRedrawn = lastRedrawn_;
        return c;
    }
    PictureMemory pictureMemory() const override;

private:
    void drawItem(const DrawItem& item);
    // Where the item can put pixels, in output pixels (the logical view at scale 1).
    sdl::PixelRect placeOf(const DrawItem& item);
    // Text is drawn at its rendered size, centred or aligned within dest.
    std::optional<SDL_FRect> textRect(const DrawItem& item, const sdl::TextCache::Entry*& entry);
    // A copy of the picture stretched to the item's size, for the software renderer, or null
    // where the item is drawn as it stands.
    SDL_Texture* stretched(const DrawItem& item, SDL_Texture* texture, const SDL_Rect& source);
    bool stretches(const DrawItem& item, const SDL_Rect& source) const;
    // The item's stretched copy, made before and kept; null when there is none.
    SDL_Texture* keptStretched(const DrawItem& item);
    void dropStretched(uint32_t texture);  // 0: all of them
    // The copies no item on screen has drawn for a while (a fade's cover once it is done).
    void dropUnseenCopies();
    void dropScenery();
    struct Stretched {
        uint32_t from = 0;
        SDL_Rect source{};
        int width = 0, height = 0;
        SDL_Texture* texture = nullptr;
        unsigned long long lastUse = 0;
        double seenAt = 0;  // steady seconds of its last draw
    };
    std::vector<Stretched> stretched_;
    unsigned long long stretchUses_ = 0;
    void drawWhole(const DrawList& list);
    // Shows the frame: only presentAreas_ when the frame was drawn by its changes.
    void present();
    std::optional<std::vector<SDL_Rect>> presentAreas_;
    // The software frame: only the areas that changed, the scenery copied from its texture.
    bool damageLimited();
    void drawChanged(const DrawList& list);
    void updateScenery(const DrawList& list);
    void settleUnchanged(const DrawList& list);
    int unchangedFrames_ = 0;  // frames in a row that drew what was on screen
    void composeScenery(const DrawList& list, size_t count);
    void checkAgainstWhole(const DrawList& list);
    void drawTexture(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest, SDL_FPoint centre,
                     const DrawItem& item);
    struct Frame {
        std::vector<Uint32> pixels;
        int width = 0, height = 0, pitch = 0;
    };
    bool barred();
    std::string readFrame(Frame& frame);
    static std::string writeFrame(Frame& frame, const std::string& file);
    Vec2 fingerToLogical(float nx, float ny) const;
    Vec2 mouseToScreen(int x, int y) const {
        return {static_cast<float>(x), static_cast<float>(height_ - y)};
    }
    void capFrameRate();
    void readEvents(std::vector<InputEvent>& out);  // SDL's queue, as the engine's events
    void followWindow(int windowW, int windowH);
    static void quitSdl();

    int width_ = 0, height_ = 0;
    int maxFps_ = 60;
    bool offscreen_ = false;
    bool followWindow_ = false;
    double followAspect_ = 0;  // width over height of the view, >= 1, with followWindow
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* white_ = nullptr;  // 1x1, for rectangles
    // A picture larger than the view is kept shrunk (see decodeImage); the engine still
    // measures it (and its regions) in the picture's own pixels, which scaleX/Y map onto the
    // texture's.
    struct Texture {
        SDL_Texture* texture = nullptr;
        float scaleX = 1, scaleY = 1;  // texture pixels per picture pixel, <= 1
        std::string file;  // where its pixels come from
        // Let go while only the composed scenery shows it (see parkCovered): decoded again
        // from its file when it has to be drawn.
        bool parked = false;
        // Decoded again once: kept from then on, as the scene changes it over and over (a
        // decode is a frame's time).
        bool kept = false;
    };
    std::vector<Texture> textures_;  // id - 1
    // The texture for drawing the picture: a parked one is decoded again now. Null when
    // there is none (released, or its file failed; that is logged).
    const Texture* drawable(uint32_t id);
    Texture textureOf(const DecodedImage& image);
    // On a still screen: the large pictures shown only through the composed scenery or a
    // stretched copy go, their pixels held once instead of twice; and a composed scenery
    // that no longer holds goes too.
    void parkCovered();
    // The view in pixels (the logical size, or the window's output where that is larger),
    // for decodes on the loader's thread; set on the main thread by noteViewSize.
    std::atomic<int> viewW_{0}, viewH_{0};
    void noteViewSize();
    // The size a picture is kept at once decoded: see decodeImage.
    std::pair<int, int> keptSize(int w, int h) const;
    std::unique_ptr<sdl::Mixer> mixer_;
    std::unique_ptr<sdl::TextCache> text_;
    std::optional<std::string> capture_;
    std::string screenshotFile_;  // written from shownFrame_ when the backend goes
    Frame shownFrame_;  // the last frame drawn, kept for screenshotFile
    // What is on screen: a frame that would draw the same is not drawn again, so a still
    // scene costs little even on the software renderer.
    DrawList shown_;
    bool stale_ = true;  // the window needs a redraw whatever the list says
    bool software_ = false;  // SDL's software renderer draws: frames are damage-limited
    // What does not move, composed once: the leading world items (the background and the
    // scenery props) that have stayed the same for a while, over the clear colour, in a
    // texture of the output's size and format. Copied pixel for pixel under every changed
    // area; composed again when one of them changes (a scene load, a resize).
    struct Scenery {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::vector<DrawItem> items;
        Color clear;
    } scenery_;
    // The scenery is composed of at most this many leading items (see updateScenery).
    size_t composeLimit_ = SIZE_MAX;
    std::vector<sdl::PixelRect> shownAt_;  // where each item of shown_ was drawn (its layers in order)
    size_t settledPrefix_ = 0;  // leading world items unchanged for settledFrames_ frames
    int settledFrames_ = 0;
    bool checkDamage_ = false;
    DamageCheck check_;
    double redrawnSum_ = 0;       // shares of the view redrawn, summed over the frames
    double lastRedrawn_ = 0;
    long long changedFrames_ = 0;  // frames drawn by their changes
    long long composed_ = 0;
    bool released_ = false;  // textures were freed since the last frame
    std::optional<uint64_t> textsBefore_;  // the text cache's uses before a scene switch
    bool pictureShown_ = false;
    bool rested_ = false;    // the last pass was still: the next step is the true time
    bool waitsForEvents_ = false;  // the video driver can sleep until input comes
    double fixedStep_ = 0;
    Uint64 lastFrame_ = 0;
    Uint64 lastPresent_ = 0;
    std::function<void(const FrameTiming&)> onFrame_;
    double frameStart_ = 0;  // steady-clock seconds, for onFrame_
    double inputRead_ = 0;   // when this frame read its events, for onFrame_
    int pressesRead_ = 0;    // pointer presses among them
    void reportFrame(bool drawn);
    // Fingers down, at their last positions. A finger-up SDL never delivers (focus taken
    // mid-touch, a full event queue) must not leave a finger down for good: see forgetTouches.
    std::map<SDL_FingerID, Vec2> fingers_;
    std::optional<SDL_FingerID> pointerFinger_;  // the touch that also drives the pointer
    std::optional<Vec2> mouseHeldAt_;             // the left button is down, the pointer there
    std::vector<InputEvent> injected_;            // read before SDL's events
    // Ends every touch and a held mouse button, as if released where last seen.
    void forgetTouches(std::vector<InputEvent>& out);
    // Drops the fingers SDL no longer has down on that device (their up was lost).
    void dropLostFingers(SDL_TouchID device, std::vector<InputEvent>& out);
};

SdlBackendImpl::SdlBackendImpl(const SdlOptions& options)
    : maxFps_(options.maxFps), followWindow_(options.followWindow), screenshotFile_(options.screenshotFile),
      onFrame_(options.onFrame) {
    checkDamage_ = options.checkDamage;
    // SDL's state is process-wide: a second backend would tear down the first one's.
    if (SDL_WasInit(SDL_INIT_VIDEO)) throw EngineError("only one SDL backend can run at a time");
    bool offscreen = options.offscreen || !screenshotFile_.empty();
    offscreen_ = offscreen;
    if (!screenshotFile_.empty()) {
        // Repeatable pictures: N frames are N/60 s of game time, however slow the machine.
        fixedStep_ = 1.0 / 60;
        maxFps_ = 0;
    }
    bool software = options.software || offscreen || !gpuPresent();
    if (offscreen && !displayReachable()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // Without a display SDL may still "open" a window on some driver that shows nothing, and
    // the game would wait there for ever: say so and stop instead.
    if (!offscreen && !displayReachable())
        throw EngineError("no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set "
                          "(run it on a desktop or under xvfb-run, or set SDL_VIDEODRIVER; "
                          "--headless and --screenshot need no display)");
    if (software) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // Software drawing needs no GL: the window gets none (SDL would load the GL driver
        // for every window), and it shows its frames through X's shared memory, not a texture.
        SDL_SetHint(SDL_HINT_VIDEO_EXTERNAL_CONTEXT, "1");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Mesa's software GL (llvmpipe) starts a drawing thread and a compute thread per core:
    // thirty on this kind of machine, for a 2D game that redraws only what changed. Two of
    // each keep a busy scene smooth. A value set by the player wins; a GPU driver ignores it.
    setenv("LP_NUM_THREADS", "2", 0);
#if defined(__GLIBC__)
    // A decoded picture (a background is 4 to 8 MiB) is mapped on its own and goes back to
    // the system when freed. Left to itself glibc raises its threshold past the first such
    // block freed and keeps the next ones in the heap, where the small blocks living between
    // them hold the freed space: a long tour of the scenes grew by tens of MiB so. Smaller
    // blocks (the software renderer's temporary surfaces, made at every draw) stay in the heap.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif

    // No SDL timer: the frame cap waits with SDL_Delay, which needs no timer thread.
    if (!startVideo()) sdlFail("cannot start SDL video");
    try {
        IMG_Init(IMG_INIT_PNG);
        if (TTF_Init() != 0) sdlFail("cannot start SDL_ttf");

        width_ = options.width;
        height_ = options.height;
        int winW = width_, winH = height_;
        if (followWindow_ && width_ > 0 && height_ > 0) {
            followAspect_ = static_cast<double>(std::max(width_, height_)) / std::min(width_, height_);
            followWindow(winW, winH);
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE | (options.highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
        SDL_DisplayMode desktop;
        if (options.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            width_ = winW = desktop.w;
            height_ = winH = desktop.h;
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        } else if (SDL_Rect usable; !offscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
                                    usable.w > 0 && usable.h > 0) {
            // A window larger than the desktop shrinks to fit, with room for its frame; the
            // logical size stays. Offscreen frames keep the logical size for screenshots.
            double fit = std::min({1.0, static_cast<double>(usable.w) / winW, static_cast<double>(usable.h) / winH});
            if (fit < 1) {
                winW = static_cast<int>(winW * fit * 0.95);
                winH = static_cast<int>(winH * fit * 0.95);
            }
        }
        if (width_ <= 0 || height_ <= 0) throw EngineError("window size must be positive");
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH,
                                   flags);
        if (!window_) sdlFail("cannot open a window");

        if (!software) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) sdlFail("cannot create a renderer");
        if (SDL_RenderSetLogicalSize(renderer_, width_, height_) != 0) sdlFail("cannot set the logical size");
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        if (SDL_RendererInfo info; SDL_GetRendererInfo(renderer_, &info) == 0)
            software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;

        SDL_Surface* pixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        if (!pixel) sdlFail("cannot create a surface");
        SDL_FillRect(pixel, nullptr, SDL_MapRGBA(pixel->format, 255, 255, 255, 255));
        white_ = SDL_CreateTextureFromSurface(renderer_, pixel);
        SDL_FreeSurface(pixel);
        if (!white_) sdlFail("cannot create a texture");
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);

        noteViewSize();
        // These drivers sleep in SDL_WaitEventTimeout until input comes; others would poll.
        const std::string videoDriver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        waitsForEvents_ = fixedStep_ == 0 && (videoDriver == "x11" || videoDriver == "wayland");
        text_ = std::make_unique<sdl::TextCache>(renderer_, options.fontFile);
        mixer_ = std::make_unique<sdl::Mixer>(options.audio, options.audioSleeps);
    } catch (...) {
        text_.reset();
        if (white_) SDL_DestroyTexture(white_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        quitSdl();
        throw;
    }
}

void SdlBackendImpl::quitSdl() {
    sdl::keepGlDriversLoaded();  // before SDL drops libGL and with it the driver
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    // The drivers chosen for this run are not forced on a later backend of the process.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_ResetHint(SDL_HINT_VIDEO_EXTERNAL_CONTEXT);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
}

SdlBackendImpl::~SdlBackendImpl() {
    if (!screenshotFile_.empty()) {
        std::string error = writeFrame(shownFrame_, screenshotFile_);
        if (!error.empty()) logError("cannot save screenshot " + screenshotFile_ + ": " + error);
    }
    mixer_.reset();
    text_.reset();
    for (const Texture& t : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    SDL_DestroyTexture(white_);
    dropStretched(0);
    if (scenery_.texture) SDL_DestroyTexture(scenery_.texture);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    quitSdl();
}

// ---- clock ----

double SdlBackendImpl::frameTime() {
    if (onFrame_) frameStart_ = steadySeconds();
    if (fixedStep_ > 0) return fixedStep_;
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = lastFrame_ == 0 ? 1.0 / 60
                                : static_cast<double>(now - lastFrame_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastFrame_ = now;
    // A stall (a drag of the window, a slow load) must not make tweens jump; a rest is no
    // stall, and what waited for a time must find it passed.
    if (std::exchange(rested_, false)) return dt;
    return std::min(dt, 0.1);
}

void SdlBackendImpl::reportFrame(bool drawn) {
    if (onFrame_) onFrame_({frameStart_, steadySeconds(), drawn, inputRead_, std::exchange(pressesRead_, 0)});
}

void SdlBackendImpl::capFrameRate() {
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 now = SDL_GetPerformanceCounter();
    if (maxFps_ > 0 && lastPresent_ != 0) {
        double elapsed = static_cast<double>(now - lastPresent_) / static_cast<double>(freq);
        double wait = 1.0 / maxFps_ - elapsed;
        // Vsync usually holds the present back already; this covers drivers that ignore it.
        if (wait > 0.001) {
            SDL_Delay(static_cast<Uint32>(wait * 1000));
            now = SDL_GetPerformanceCounter();
        }
    }
    lastPresent_ = now;
}

// A still pass: nothing is drawn, and on a driver that can sleep until input comes the loop
// sleeps until the next scheduled thing (a menu waiting for a child's tap costs nothing).
void SdlBackendImpl::rest(double seconds) {
    parkCovered();
    if (textsBefore_ && text_) {
        text_->dropUnusedSince(*textsBefore_);
        released_ = true;
    }
    textsBefore_.reset();
#if defined(__GLIBC__)
    if (std::exchange(released_, false)) malloc_trim(0);  // pictures went: give the pages back
#endif
    mixer_->afterPresent();
    mixer_->idle(true);
    reportFrame(false);
    rested_ = true;
    if (!waitsForEvents_ || !injected_.empty() || fixedStep_ > 0) {
        capFrameRate();
        return;
    }
    double wait = std::min({seconds, kLongestRest, mixer_->secondsToSleep()});
    if (wait > 0.001) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000)));
    lastPresent_ = SDL_GetPerformanceCounter();
}

void SdlBackendImpl::wake() {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);  // SDL takes events from any thread
}

void SdlBackendImpl::followWindow(int windowW, int windowH) {
    if (windowW <= 0 || windowH <= 0 || followAspect_ <= 0) return;
    // The largest view of the run's shape in the window, in window pixels: the game lays
    // out its scenes for one shape, so a turn changes the size but never the shape.
    if (static_cast<double>(windowW) / windowH >= followAspect_) {
        height_ = windowH;
        width_ = std::max(1, static_cast<int>(std::lround(windowH * followAspect_)));
    } else {
        width_ = windowW;
        height_ = std::max(1, static_cast<int>(std::lround(windowW / followAspect_)));
    }
}

// ---- input ----

Vec2 SdlBackendImpl::fingerToLogical(float nx, float ny) const {
    // SDL's renderer has already mapped finger positions through the letterbox: 0..1 spans
    // the logical view, not the window.
    return {nx * static_cast<float>(width_), static_cast<float>(height_) - ny * static_cast<float>(height_)};
}

void SdlBackendImpl::forgetTouches(std::vector<InputEvent>& out) {
    using T = InputEvent::Type;
    for (const auto& [id, at] : fingers_) {
        out.push_back({T::TouchUp, at, static_cast<long long>(id)});
        if (pointerFinger_ == id) out.push_back({T::PointerUp, at, 0});
    }
    fingers_.clear();
    pointerFinger_.reset();
    if (mouseHeldAt_) out.push_back({T::PointerUp, *mouseHeldAt_, 0});
    mouseHeldAt_.reset();
}

void SdlBackendImpl::dropLostFingers(SDL_TouchID device, std::vector<InputEvent>& out) {
    using T = InputEvent::Type;
    // SDL keeps its own list from the driver; events made up by SDL_PushEvent are not in it,
    // and then there is nothing to compare against.
    const int down = SDL_GetNumTouchFingers(device);
    if (down <= 0) return;
    std::set<SDL_FingerID> actual;
    for (int i = 0; i < down; ++i)
        if (const SDL_Finger* f = SDL_GetTouchFinger(device, i)) actual.insert(f->id);
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        if (actual.count(it->first)) {
            ++it;
            continue;
        }
        out.push_back({T::TouchUp, it->second, static_cast<long long>(it->first)});
        if (pointerFinger_ == it->first) {
            out.push_back({T::PointerUp, it->second, 0});
            pointerFinger_.reset();
        }
        it = fingers_.erase(it);
    }
}

void SdlBackendImpl::pollEvents(std::vector<InputEvent>& out) {
    using T = InputEvent::Type;
    const size_t first = out.size();
    out.insert(out.end(), injected_.begin(), injected_.end());
    injected_.clear();
    readEvents(out);
    if (!onFrame_) return;
    inputRead_ = steadySeconds();
    pressesRead_ = static_cast<int>(std::count_if(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                                                  [](const InputEvent& e) { return e.type == T::PointerDown; }));
}

void SdlBackendImpl::readEvents(std::vector<InputEvent>& out) {
    using T = InputEvent::Type;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: out.push_back({T::Quit, {}, 0}); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
                stale_ = true;
            // The window may never hear the releases of what is down now.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_HIDDEN ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                forgetTouches(out);
            if (followWindow_ && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                int w = width_, h = height_;
                followWindow(e.window.data1, e.window.data2);
                if ((w != width_ || h != height_) && SDL_RenderSetLogicalSize(renderer_, width_, height_) != 0)
                    logError(std::string("cannot follow the window's size: ") + SDL_GetError());
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) noteViewSize();
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: stale_ = true; break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                out.push_back({T::Back, {}, 0});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches come as finger events; SDL's mouse copies of them would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            out.push_back({e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp,
                           mouseToScreen(e.button.x, e.button.y), 0});
            if (e.type == SDL_MOUSEBUTTONDOWN) mouseHeldAt_ = out.back().position;
            else mouseHeldAt_.reset();
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            out.push_back({T::PointerMove, mouseToScreen(e.motion.x, e.motion.y), 0});
            if (mouseHeldAt_) mouseHeldAt_ = out.back().position;
            break;
        case SDL_FINGERDOWN: {
            Vec2 p = fingerToLogical(e.tfinger.x, e.tfinger.y);
            dropLostFingers(e.tfinger.touchId, out);
            out.push_back({T::TouchDown, p, static_cast<long long>(e.tfinger.fingerId)});
            // The first finger drives the pointer; with it gone, the next new one does.
            if (!pointerFinger_) {
                pointerFinger_ = e.tfinger.fingerId;
                out.push_back({T::PointerDown, p, 0});
            }
            fingers_[e.tfinger.fingerId] = p;
            break;
        }
        case SDL_FINGERMOTION: {
            Vec2 p = fingerToLogical(e.tfinger.x, e.tfinger.y);
            out.push_back({T::TouchMove, p, static_cast<long long>(e.tfinger.fingerId)});
            if (pointerFinger_ == e.tfinger.fingerId) out.push_back({T::PointerMove, p, 0});
            if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) it->second = p;
            break;
        }
        case SDL_FINGERUP: {
            // Already ended (its up was taken for lost), or never seen down.
            if (!fingers_.count(e.tfinger.fingerId)) break;
            Vec2 p = fingerToLogical(e.tfinger.x, e.tfinger.y);
            out.push_back({T::TouchUp, p, static_cast<long long>(e.tfinger.fingerId)});
            if (pointerFinger_ == e.tfinger.fingerId) {
                out.push_back({T::PointerUp, p, 0});
                pointerFinger_.reset();
            }
            fingers_.erase(e.tfinger.fingerId);
            break;
        }
        default: break;
        }
    }
}

// ---- images ----

void SdlBackendImpl::noteViewSize() {
    int w = width_, h = height_;
    if (int outW = 0, outH = 0; SDL_GetRendererOutputSize(renderer_, &outW, &outH) == 0)
        w = std::max(w, outW), h = std::max(h, outH);
    viewW_ = w;
    viewH_ = h;
}

std::pair<int, int> SdlBackendImpl::keptSize(int w, int h) const {
    const int viewW = viewW_, viewH = viewH_;
    if (viewW <= 0 || viewH <= 0) return {w, h};
    // Each direction on its own, never enlarged: anything drawn within the view needs no more
    // pixels across than the view has, nor up. A background stretched over a view of another
    // shape then meets the screen pixel for pixel; shrinking with the picture's shape kept
    // would either leave it wider than drawn or soften it in one direction.
#ifdef __EMSCRIPTEN__
    // In the page the GPU scales every draw and the shrink would run on the page's only
    // thread, before the picture can show: a picture up to twice the view is kept as it
    // is (linear filtering at up to half size loses nothing to the eye).
    if (w <= 2 * viewW && h <= 2 * viewH) return {w, h};
#endif
    return {std::min(w, viewW), std::min(h, viewH)};
}

DecodedImage SdlBackendImpl::decodeImage(const std::string& file) {
    detail::checkAssetFile(file);
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) throw EngineError("cannot load image " + file + ": " + IMG_GetError());
    DecodedImage image;
    image.path = file;
    // The engine measures sprites in the picture's own pixels, whatever size it is kept at.
    image.width = surface->w;
    image.height = surface->h;
    // A picture larger than the view is shrunk here, on the loader's thread, rather than
    // scaled down at every draw: the software renderer's cost follows the source's size.
    if (const auto [w, h] = keptSize(surface->w, surface->h); w != surface->w || h != surface->h) {
        SDL_Surface* small = sdl::downscaled(surface, w, h);
        SDL_FreeSurface(surface);
        if (!small) throw EngineError("cannot shrink image " + file + ": " + SDL_GetError());
        surface = small;
    }
    image.bytes = static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h);
    image.payload = std::shared_ptr<void>(surface, [](void* s) { SDL_FreeSurface(static_cast<SDL_Surface*>(s)); });
    return image;
}

SdlBackendImpl::Texture SdlBackendImpl::textureOf(const DecodedImage& image) {
    auto* surface = static_cast<SDL_Surface*>(image.payload.get());
    if (!surface) throw EngineError("image " + image.path + " was not decoded by the SDL backend");
    Texture t;
    t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!t.texture) throw EngineError("cannot upload image " + image.path + ": " + SDL_GetError());
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    if (surface->w != image.width && image.width > 0)
        t.scaleX = static_cast<float>(surface->w) / static_cast<float>(image.width);
    if (surface->h != image.height && image.height > 0)
        t.scaleY = static_cast<float>(surface->h) / static_cast<float>(image.height);
    t.file = image.path;
    return t;
}

uint32_t SdlBackendImpl::uploadImage(DecodedImage image) {
    textures_.push_back(textureOf(image));
    return static_cast<uint32_t>(textures_.size());
}

const SdlBackendImpl::Texture* SdlBackendImpl::drawable(uint32_t id) {
    if (id == 0 || id > textures_.size()) return nullptr;
    Texture& t = textures_[id - 1];
    if (t.parked) {
        t.parked = false;
        try {
            t = textureOf(decodeImage(t.file));
            t.kept = true;
        } catch (const std::exception& e) {
            logError(std::string("cannot draw a picture again: ") + e.what());
        }
    }
    return t.texture ? &t : nullptr;
}

void SdlBackendImpl::parkCovered() {
    const size_t fixed = scenery_.items.size() <= shown_.world.size() ? scenery_.items.size() : 0;
    // Composed for a scene that went (the loading screen's): a whole view of pixels.
    if (fixed == 0) dropScenery();
    dropUnseenCopies();
    if (!software_) return;
    // Per texture: whether an item on screen needs the picture's own pixels, and whether one
    // is drawn through a stretched copy.
    struct Use {
        bool own = false, copy = false;
    };
    std::map<uint32_t, Use> needed;
    auto note = [&](const DrawItem& item, bool inScenery) {
        if (item.kind != DrawKind::Sprite || item.texture == 0 || item.texture > textures_.size()) return;
        Use& use = needed[item.texture];
        if (inScenery) return;
        if (keptStretched(item)) use.copy = true;
        else use.own = true;
    };
    for (size_t i = 0; i < shown_.world.size(); ++i) note(shown_.world[i], i < fixed);
    for (const auto* layer : {&shown_.ui, &shown_.gui})
        for (const DrawItem& item : *layer) note(item, false);
    // Below this a picture is not worth decoding again.
    constexpr long long kParkedBytes = 1 << 20;
    for (const auto& [id, use] : needed) {
        Texture& t = textures_[id - 1];
        int w = 0, h = 0;
        if (use.own || t.kept || !t.texture || t.file.empty() ||
            SDL_QueryTexture(t.texture, nullptr, nullptr, &w, &h) != 0 || static_cast<long long>(w) * h * 4 < kParkedBytes)
            continue;
        if (!use.copy) dropStretched(id);  // shown by the scenery alone
        // Mapped apart (1 MiB and more), so freed straight back: no trim, whose pages the
        // next tap's small blocks would have to fault in again.
        SDL_DestroyTexture(t.texture);
        t.texture = nullptr;
        t.parked = true;
    }
}

// ---- drawing ----

void SdlBackendImpl::drawTexture(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest,
                                 SDL_FPoint centre, const DrawItem& item) {
    SDL_SetTextureColorMod(texture, channel(item.color.r), channel(item.color.g), channel(item.color.b));
    SDL_SetTextureAlphaMod(texture, channel(item.color.a));
    SDL_RenderCopyExF(renderer_, texture, &source, &dest, item.rotation, &centre,
                      item.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void SdlBackendImpl::drawItem(const DrawItem& item) {
    if (item.color.a <= 0) return;
    switch (item.kind) {
    case DrawKind::Sprite: {
        if (item.texture == 0 || item.texture > textures_.size()) return;
        // A parked picture drawn through its stretched copy needs no decoding.
        SDL_Texture* big = keptStretched(item);
        const Texture* found = big ? nullptr : drawable(item.texture);
        if (!big && !found) return;
        const Texture& t = found ? *found : textures_[item.texture - 1];
        const SDL_Rect source = sourceRect(item.source, t.scaleX, t.scaleY);
        if (big || (big = stretched(item, t.texture, source))) {
            SDL_SetTextureColorMod(big, channel(item.color.r), channel(item.color.g), channel(item.color.b));
            SDL_SetTextureAlphaMod(big, channel(item.color.a));
            const SDL_Rect dst{static_cast<int>(item.dest.x), static_cast<int>(item.dest.y),
                               static_cast<int>(item.dest.w), static_cast<int>(item.dest.h)};
            SDL_RenderCopy(renderer_, big, nullptr, &dst);
            break;
        }
        SDL_FRect dst{item.dest.x, item.dest.y, item.dest.w, item.dest.h};
        drawTexture(t.texture, source, dst, {item.pivot.x * item.dest.w, item.pivot.y * item.dest.h}, item);
        break;
    }
    case DrawKind::Rect: {
        SDL_FRect dst{item.dest.x, item.dest.y, item.dest.w, item.dest.h};
        if (item.rotation == 0) {
            // Filled in place: the software renderer stretches a tinted pixel through a
            // temporary surface of the rectangle's size (a whole view for a dimming cover).
            SDL_SetRenderDrawColor(renderer_, channel(item.color.r), channel(item.color.g), channel(item.color.b),
                                   channel(item.color.a));
            SDL_RenderFillRectF(renderer_, &dst);
            break;
        }
        drawTexture(white_, {0, 0, 1, 1}, dst, {item.pivot.x * item.dest.w, item.pivot.y * item.dest.h}, item);
        break;
    }
    case DrawKind::Text: {
        const sdl::TextCache::Entry* t = nullptr;
        std::optional<SDL_FRect> r = textRect(item, t);
        if (!r) return;
        // Rotation turns about the item's pivot in dest, as for sprites.
        SDL_FPoint centre{item.dest.x + item.pivot.x * item.dest.w - r->x, item.dest.y + item.pivot.y * item.dest.h - r->y};
        drawTexture(t->texture, {0, 0, t->width, t->height}, *r, centre, item);
        break;
    }
    }
}

bool SdlBackendImpl::stretches(const DrawItem& item, const SDL_Rect& source) const {
    // Only where it pays: SDL's software renderer stretches a tinted or translucent picture
    // into a temporary surface of the destination's size at every draw, which for a picture
    // spread over much of the view (a small fade cover stretched over the screen) costs more
    // than the rest of the frame. Upright and unflipped, at least an eighth of the view.
    if (!software_ || item.rotation != 0 || item.flipX) return false;
    const int w = static_cast<int>(item.dest.w), h = static_cast<int>(item.dest.h);
    if (w <= 0 || h <= 0 || (w == source.w && h == source.h)) return false;
    return static_cast<long long>(w) * h * 8 >= static_cast<long long>(width_) * height_;
}

SDL_Texture* SdlBackendImpl::keptStretched(const DrawItem& item) {
    if (item.kind != DrawKind::Sprite || item.texture == 0 || item.texture > textures_.size()) return nullptr;
    const Texture& t = textures_[item.texture - 1];
    const SDL_Rect source = sourceRect(item.source, t.scaleX, t.scaleY);
    if (!stretches(item, source)) return nullptr;
    const int w = static_cast<int>(item.dest.w), h = static_cast<int>(item.dest.h);
    for (Stretched& s : stretched_)
        if (s.from == item.texture && s.source.x == source.x && s.source.y == source.y && s.source.w == source.w &&
            s.source.h == source.h && s.width == w && s.height == h) {
            s.lastUse = ++stretchUses_;
            s.seenAt = steadySeconds();
            return s.texture;
        }
    return nullptr;
}

SDL_Texture* SdlBackendImpl::stretched(const DrawItem& item, SDL_Texture* texture, const SDL_Rect& source) {
    if (!stretches(item, source)) return nullptr;
    if (SDL_Texture* kept = keptStretched(item)) return kept;
    const int w = static_cast<int>(item.dest.w), h = static_cast<int>(item.dest.h);
    ++stretchUses_;
    // Stretched once, with no tint, and then drawn pixel for pixel with the item's colour.
    // An opaque picture stays opaque: drawn unfaded it is then a plain copy, not a blend.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (Uint32 own = 0; SDL_QueryTexture(texture, &own, nullptr, nullptr, nullptr) == 0 && !SDL_ISPIXELFORMAT_ALPHA(own))
        format = SDL_PIXELFORMAT_RGB888;
    SDL_Texture* big = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!big) return nullptr;
    if (SDL_SetRenderTarget(renderer_, big) != 0) {
        SDL_DestroyTexture(big);
        return nullptr;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderCopy(renderer_, texture, &source, nullptr);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetTextureBlendMode(big, SDL_BLENDMODE_BLEND);
    // A few at a time, the least recently used going first. The copy of a parked picture is
    // all there is of it: it stays, and is not counted.
    constexpr size_t kKept = 3;
    auto evictable = [this](const Stretched& s) { return !textures_[s.from - 1].parked; };
    if (static_cast<size_t>(std::count_if(stretched_.begin(), stretched_.end(), evictable)) >= kKept) {
        auto oldest = stretched_.end();
        for (auto it = stretched_.begin(); it != stretched_.end(); ++it)
            if (evictable(*it) && (oldest == stretched_.end() || it->lastUse < oldest->lastUse)) oldest = it;
        SDL_DestroyTexture(oldest->texture);
        stretched_.erase(oldest);
    }
    stretched_.push_back({item.texture, source, w, h, big, stretchUses_, steadySeconds()});
    return big;
}

void SdlBackendImpl::dropUnseenCopies() {
    // Kept a second after its last draw: a copy drawn frame after frame (a fade) is made once.
    constexpr double kUnseen = 1.0;
    const double now = steadySeconds();
    auto onScreen = [this](const Stretched& s) {
        for (const auto* layer : {&shown_.world, &shown_.ui, &shown_.gui})
            for (const DrawItem& item : *layer)
                if (item.color.a > 0 && keptStretched(item) == s.texture) return true;
        return false;
    };
    for (auto it = stretched_.begin(); it != stretched_.end();) {
        if (now - it->seenAt < kUnseen || onScreen(*it)) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->texture);
        it = stretched_.erase(it);
        released_ = true;
    }
}

void SdlBackendImpl::dropScenery() {
    if (scenery_.texture) SDL_DestroyTexture(scenery_.texture);
    scenery_.texture = nullptr;
    scenery_.items.clear();
}

PictureMemory SdlBackendImpl::pictureMemory() const {
    auto bytes = [](SDL_Texture* t) -> size_t {
        int w = 0, h = 0;
        if (!t || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0) return 0;
        return static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    };
    PictureMemory m;
    for (const Texture& t : textures_) m.textures += bytes(t.texture);
    for (const Stretched& s : stretched_) m.copies += bytes(s.texture);
    m.scenery = bytes(scenery_.texture);
    return m;
}

void SdlBackendImpl::dropStretched(uint32_t texture) {
    for (auto it = stretched_.begin(); it != stretched_.end();) {
        if (texture == 0 || it->from == texture) {
            SDL_DestroyTexture(it->texture);
            it = stretched_.erase(it);
        } else {
            ++it;
        }
    }
}

std::optional<SDL_FRect> SdlBackendImpl::textRect(const DrawItem& item, const sdl::TextCache::Entry*& entry) {
    // Rendered at a whole pixel size and scaled by the rest, so a label whose size is
    // tweened reuses a few renders.
    int size = static_cast<int>(std::lround(item.fontSize));
    entry = text_->get(item.text, size, item.align);
    if (!entry) return std::nullopt;
    float scale = item.fontSize / static_cast<float>(size);
    float w = static_cast<float>(entry->width) * scale, h = static_cast<float>(entry->height) * scale;
    float x = item.align == TextAlign::Left    ? item.dest.x
              : item.align == TextAlign::Right ? item.dest.x + item.dest.w - w
                                               : item.dest.x + (item.dest.w - w) / 2;
    float y = item.dest.y + (item.dest.h - h) / 2;
    return SDL_FRect{x, y, w, h};
}

sdl::PixelRect SdlBackendImpl::placeOf(const DrawItem& item) {
    // What drawItem skips puts no pixels anywhere.
    if (item.color.a <= 0) return {};
    if (item.kind == DrawKind::Sprite &&
        (item.texture == 0 || item.texture > textures_.size() ||
         (!textures_[item.texture - 1].texture && !textures_[item.texture - 1].parked)))
        return {};
    SDL_FRect r{item.dest.x, item.dest.y, item.dest.w, item.dest.h};
    if (item.kind == DrawKind::Text) {
        const sdl::TextCache::Entry* t = nullptr;
        std::optional<SDL_FRect> text = textRect(item, t);
        if (!text) return {};
        r = *text;
    }
    float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    if (item.rotation != 0) {
        // The turned rectangle's corners about the pivot, which sits in dest for every kind.
        const float cx = item.dest.x + item.pivot.x * item.dest.w, cy = item.dest.y + item.pivot.y * item.dest.h;
        const float a = item.rotation * kPi / 180, c = std::cos(a), sn = std::sin(a);
        x0 = y0 = INFINITY;
        x1 = y1 = -INFINITY;
        for (float px : {r.x, r.x + r.w})
            for (float py : {r.y, r.y + r.h}) {
                const float dx = px - cx, dy = py - cy;
                const float qx = cx + dx * c - dy * sn, qy = cy + dx * sn + dy * c;
                x0 = std::min(x0, qx), x1 = std::max(x1, qx), y0 = std::min(y0, qy), y1 = std::max(y1, qy);
            }
    }
    // A margin for the renderer's rounding (and a turned picture's own bounds).
    constexpr int kMargin = 3;
    auto lo = [](float v) { return static_cast<int>(std::max(-1e6f, std::floor(v))) - kMargin; };
    auto hi = [](float v) { return static_cast<int>(std::min(1e6f, std::ceil(v))) + kMargin; };
    return {lo(x0), lo(y0), hi(x1), hi(y1)};
}

bool SdlBackendImpl::barred() {
    // The view leaves part of the output uncovered: the letterbox's bars show.
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0) return false;
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(renderer_, &logicalW, &logicalH);
    SDL_Rect vp;
    float sx = 1, sy = 1;
    SDL_RenderGetViewport(renderer_, &vp);
    SDL_RenderGetScale(renderer_, &sx, &sy);
    return logicalW > 0 && logicalH > 0 &&
           (static_cast<int>(std::floor(static_cast<float>(vp.w) * sx)) < outW ||
            static_cast<int>(std::floor(static_cast<float>(vp.h) * sy)) < outH);
}

std::string SdlBackendImpl::readFrame(Frame& frame) {
    // The read covers the whole output, bars included, as the window shows it: SDL reads only
    // inside the viewport, so a letterboxed view drops its logical size for the read.
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0) return SDL_GetError();
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(renderer_, &logicalW, &logicalH);
    const bool barred = this->barred();
    if (barred) SDL_RenderSetLogicalSize(renderer_, 0, 0);
    frame.width = outW;
    frame.height = outH;
    frame.pitch = outW * 4;
    frame.pixels.resize(static_cast<size_t>(outW) * static_cast<size_t>(outH));
    std::string error;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, frame.pixels.data(), frame.pitch) != 0)
        error = SDL_GetError();
    if (barred && SDL_RenderSetLogicalSize(renderer_, logicalW, logicalH) != 0 && error.empty())
        error = SDL_GetError();
    return error;
}

namespace {

// The PNG is made whole in memory, then written as every file of a run is (engine/files.h):
// a full disk or a kill leaves no half picture under the name asked for.
struct PngBytes {
    std::string bytes;
    size_t at = 0;
};

PngBytes& pngOf(SDL_RWops* rw) { return *static_cast<PngBytes*>(rw->hidden.unknown.data1); }

SDL_RWops* pngWriter(PngBytes& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* r) -> Sint64 { return static_cast<Sint64>(pngOf(r).bytes.size()); };
    rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
        PngBytes& png = pngOf(r);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(png.at)
                                                    : static_cast<Sint64>(png.bytes.size());
        if (base + offset < 0) return SDL_SetError("seek before the start");
        png.at = static_cast<size_t>(base + offset);
        return static_cast<Sint64>(png.at);
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* r, const void* data, size_t size, size_t count) -> size_t {
        PngBytes& png = pngOf(r);
        const size_t n = size * count;
        if (png.bytes.size() < png.at + n) png.bytes.resize(png.at + n);
        std::copy_n(static_cast<const char*>(data), n, png.bytes.begin() + static_cast<std::ptrdiff_t>(png.at));
        png.at += n;
        return count;
    };
    rw->close = [](SDL_RWops* r) -> int {
        SDL_FreeRW(r);
        return 0;
    };
    return rw;
}

}  // namespace

std::string SdlBackendImpl::writeFrame(Frame& frame, const std::string& file) {
    if (frame.pixels.empty()) return "no frame was drawn";
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(frame.pixels.data(), frame.width, frame.height, 32,
                                                              frame.pitch, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return SDL_GetError();
    PngBytes png;
    SDL_RWops* out = pngWriter(png);
    const int rc = out ? IMG_SavePNG_RW(surface, out, 1) : -1;
    SDL_FreeSurface(surface);
    if (rc != 0) return out ? IMG_GetError() : SDL_GetError();
    return replaceFile(file, png.bytes);
}

void SdlBackendImpl::render(const DrawList& list) {
#if defined(__GLIBC__)
    if (released_) malloc_trim(0);  // a scene's pictures went: give the pages back
#endif
    // The texts drawn from here on are the new scene's: the others go once it rests.
    if (released_ && text_) textsBefore_ = text_->uses();
    released_ = false;
    if (!stale_ && !capture_ && sameFrame(list, shown_)) {
        if (damageLimited()) settleUnchanged(list);
        mixer_->afterPresent();
        mixer_->idle();
        reportFrame(false);
        return;
    }
    unchangedFrames_ = 0;
    if (damageLimited()) {
        drawChanged(list);
        if (checkDamage_) checkAgainstWhole(list);
    } else {
        drawWhole(list);
    }
    // Read before the present: the back buffer is undefined after it.
    std::string captureError, captureFile;
    if (capture_) {
        captureFile = *capture_;
        capture_.reset();
        Frame frame;
        captureError = readFrame(frame);
        if (captureError.empty()) captureError = writeFrame(frame, captureFile);
    }
    if (!screenshotFile_.empty()) {
        if (std::string error = readFrame(shownFrame_); !error.empty()) shownFrame_.pixels.clear();
    }
    present();
    mixer_->afterPresent();
    // After the present: closing a sleeping device takes milliseconds that a tap's frame
    // must not wait for.
    mixer_->idle();
    if (!pictureShown_) pictureShown_ = hasPicture(list);
    shown_ = list;
    stale_ = false;
    dropUnseenCopies();
    reportFrame(true);
    if (!captureError.empty()) {
        // Reported here once: the same file is not tried (and reported) again at the end.
        if (captureFile == screenshotFile_) screenshotFile_.clear();
        throw EngineError("cannot save screenshot " + captureFile + ": " + captureError);
    }
}

void SdlBackendImpl::present() {
    // A frame drawn by its changes shows only them: the window's other pixels are already
    // on screen, and copying the whole window to the display (X's shared memory put and the
    // wait for it) costs more than drawing a button. The renderer draws into the window's
    // own surface; flushed, that surface's changed areas are what goes out.
    std::optional<std::vector<SDL_Rect>> rects = std::exchange(presentAreas_, std::nullopt);
    if (rects && SDL_RenderFlush(renderer_) == 0 &&
        (rects->empty() || SDL_UpdateWindowSurfaceRects(window_, rects->data(), static_cast<int>(rects->size())) == 0))
        return;
    SDL_RenderPresent(renderer_);
}

void SdlBackendImpl::drawWhole(const DrawList& list) {
    presentAreas_.reset();
    shownAt_.clear();  // the next frame drawn by its changes starts from a whole one
    // A clear covers the whole output, bars too; the bars keep a colour of their own (a
    // scene's sky above the view and below its ground looks wrong), so the scene's colour
    // then fills only the view.
    const bool bars = barred();
    const Color first = bars ? kLetterboxColor : list.clear;
    SDL_SetRenderDrawColor(renderer_, channel(first.r), channel(first.g), channel(first.b), 255);
    SDL_RenderClear(renderer_);
    if (bars) {
        SDL_SetRenderDrawColor(renderer_, channel(list.clear.r), channel(list.clear.g), channel(list.clear.b), 255);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, nullptr);  // the viewport: the view, in logical units
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    for (const auto* layer : {&list.world, &list.ui, &list.gui})
        for (const DrawItem& item : *layer) drawItem(item);
}

bool SdlBackendImpl::damageLimited() {
    // A GPU draws whole frames at no cost worth saving, and its back buffer is not kept
    // between presents; SDL's software renderer draws into the window's own pixels, which
    // stay. Only at one output pixel per view pixel: scaled, an area's edges would fall
    // between pixels.
    if (!software_) return false;
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW != width_ || outH != height_) return false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    return sx == 1 && sy == 1;
}

void SdlBackendImpl::updateScenery(const DrawList& list) {
    auto leading = [](const std::vector<DrawItem>& a, const std::vector<DrawItem>& b) {
        size_t n = 0;
        while (n < a.size() && n < b.size() && sameItem(a[n], b[n])) ++n;
        return n;
    };
    // The composed scenery holds while all of it still leads the frame, at this size.
    const bool same = scenery_.width == width_ && scenery_.height == height_ && list.clear == scenery_.clear;
    const size_t unchanged = leading(list.world, scenery_.items);
    const bool holds = scenery_.texture && same && unchanged == scenery_.items.size();
    if (!holds) {
        // An item of it changed (a piece a child moves, a prop that wiggles now and then):
        // the scenery is composed again only below it, so it holds from then on and a picture
        // let go under it is not decoded again at every change. A new picture at the bottom
        // (another scene) starts afresh.
        if (scenery_.texture) composeLimit_ = same && unchanged > 0 ? unchanged : SIZE_MAX;
        // One that no longer holds is only pixels: it goes now, not when composed again.
        dropScenery();
    }
    // How much of the bottom of the picture has stayed the same, frame after frame.
    const size_t still = stale_ || !(list.clear == shown_.clear) ? 0 : leading(list.world, shown_.world);
    if (still == 0) {
        settledFrames_ = 0;
    } else if (settledFrames_ == 0 || (still > settledPrefix_ && settledPrefix_ <= scenery_.items.size())) {
        settledPrefix_ = still;
        settledFrames_ = 1;
    } else {
        settledPrefix_ = std::min(settledPrefix_, still);
        ++settledFrames_;
    }
    // A third of a second unchanged: a scene's fade-in or a moving prop is not composed
    // again every frame.
    constexpr int kSettleFrames = 20;
    const size_t composed = std::min(settledPrefix_, composeLimit_);
    if (settledFrames_ >= kSettleFrames && composed > scenery_.items.size()) composeScenery(list, composed);
}

void SdlBackendImpl::settleUnchanged(const DrawList& list) {
    // A screen that went still right after a change (a scene's fade-in ending) has no
    // scenery: its frames stopped changing before any settled. Its backdrop, a picture over
    // the whole view, is composed then, so that a tap redraws the few items around what it
    // moves instead of the whole view. Only the backdrop: an item above it may be a piece
    // that a finger moves next, and a scenery holding it would go at the first drag.
    constexpr int kSettleFrames = 20;
    if (++unchangedFrames_ != kSettleFrames || list.world.empty() || !scenery_.items.empty()) return;
    const DrawItem& backdrop = list.world.front();
    const sdl::PixelRect screen{0, 0, width_, height_};
    if (backdrop.kind != DrawKind::Sprite || backdrop.rotation != 0 || backdrop.color.a < 1 ||
        !placeOf(backdrop).holds(screen))
        return;
    composeScenery(list, 1);
}

void SdlBackendImpl::composeScenery(const DrawList& list, size_t count) {
    if (scenery_.width != width_ || scenery_.height != height_) dropScenery();
    if (!scenery_.texture) {
        // The window's own format, so that what is drawn onto it blends exactly as on screen.
        scenery_.texture = SDL_CreateTexture(renderer_, SDL_GetWindowPixelFormat(window_), SDL_TEXTUREACCESS_TARGET,
                                             width_, height_);
        if (!scenery_.texture) return;  // drawn item by item instead
        SDL_SetTextureBlendMode(scenery_.texture, SDL_BLENDMODE_NONE);
        scenery_.width = width_;
        scenery_.height = height_;
    }
    if (SDL_SetRenderTarget(renderer_, scenery_.texture) != 0) {
        scenery_.items.clear();
        return;
    }
    SDL_SetRenderDrawColor(renderer_, channel(list.clear.r), channel(list.clear.g), channel(list.clear.b), 255);
    SDL_RenderClear(renderer_);
    for (size_t i = 0; i < count; ++i) drawItem(list.world[i]);
    SDL_SetRenderTarget(renderer_, nullptr);
    scenery_.items.assign(list.world.begin(), list.world.begin() + static_cast<std::ptrdiff_t>(count));
    scenery_.clear = list.clear;
    ++composed_;
}

void SdlBackendImpl::drawChanged(const DrawList& list) {
    updateScenery(list);
    const size_t fixed = scenery_.items.size();
    const sdl::PixelRect screen{0, 0, width_, height_};
    std::vector<sdl::Placed> now;
    for (const auto* layer : {&list.world, &list.ui, &list.gui})
        for (const DrawItem& item : *layer) now.push_back({&item, placeOf(item)});
    std::vector<sdl::PixelRect> areas;
    const size_t shownItems = shown_.world.size() + shown_.ui.size() + shown_.gui.size();
    if (stale_ || shown_.width != list.width || shown_.height != list.height || !(shown_.clear == list.clear) ||
        shownAt_.size() != shownItems) {
        areas.push_back(screen);
    } else {
        // Where the items on screen were drawn, as found then: a picture freed since draws
        // nothing now, but its pixels are still there to be covered.
        std::vector<sdl::Placed> before;
        size_t k = 0;
        for (const auto* layer : {&shown_.world, &shown_.ui, &shown_.gui})
            for (const DrawItem& item : *layer) before.push_back({&item, shownAt_[k++]});
        areas = sdl::damagedAreas(before, now, fixed, screen, &sameItem);
    }
    shownAt_.clear();
    for (const sdl::Placed& p : now) shownAt_.push_back(p.at);
    long long area = 0;
    for (const sdl::PixelRect& a : areas) area += a.area();
    lastRedrawn_ = static_cast<double>(area) / static_cast<double>(screen.area());
    redrawnSum_ += lastRedrawn_;
    ++changedFrames_;
    presentAreas_.emplace();
    for (const sdl::PixelRect& a : areas) {
        const SDL_Rect r{a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0};
        presentAreas_->push_back(r);
        SDL_RenderSetClipRect(renderer_, &r);
        if (fixed > 0) {
            SDL_RenderCopy(renderer_, scenery_.texture, &r, &r);
        } else {
            SDL_SetRenderDrawColor(renderer_, channel(list.clear.r), channel(list.clear.g), channel(list.clear.b), 255);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer_, &r);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        for (size_t i = fixed; i < now.size(); ++i)
            if (now[i].at.overlaps(a)) drawItem(*now[i].item);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlBackendImpl::checkAgainstWhole(const DrawList& list) {
    presentAreas_.reset();  // drawn whole again below: shown whole
    Frame changed, whole;
    if (!readFrame(changed).empty()) return;
    // The same picture drawn whole: where its items are stays as the changes found it.
    std::vector<sdl::PixelRect> at = std::move(shownAt_);
    drawWhole(list);
    shownAt_ = std::move(at);
    if (!readFrame(whole).empty()) return;
    ++check_.frames;
    if (changed.pixels == whole.pixels) return;
    if (check_.mismatches++ > 0) return;
    for (size_t i = 0; i < whole.pixels.size(); ++i)
        if (changed.pixels[i] != whole.pixels[i]) {
            const int row = static_cast<int>(i / static_cast<size_t>(whole.pitch / 4));
            check_.first = "frame " + std::to_string(check_.frames) + ", pixel " +
                           std::to_string(static_cast<int>(i) - row * (whole.pitch / 4)) + "," + std::to_string(row);
            break;
        }
}

void SdlBackendImpl::openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) logError("cannot open " + url + ": " + SDL_GetError());
}

}  // namespace

std::unique_ptr<SdlBackend> makeSdlBackend(const SdlOptions& options) {
    return std::make_unique<SdlBackendImpl>(options);
}

}  // namespace engine

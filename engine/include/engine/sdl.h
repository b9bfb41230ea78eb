// SPDX-License-Identifier: MIT
#pragma once
// The SDL2 backend: a window, a renderer, the mixer, mouse and touch. This header names
// no SDL type, so the game's main can include it without SDL's headers.
#include <functional>
#include <memory>
#include <string>

#include "engine/backend.h"
#include "engine/math.h"

namespace engine {

// One frame as the clock on the wall saw it (steady clock, seconds): from the frame's start
// to the end of its drawing (or to finding nothing to draw), before the frame cap waits.
struct FrameTiming {
    double start = 0, end = 0;
    bool drawn = false;  // false: the screen already showed this frame
    double read = 0;     // when the frame read its input (end is after its present)
    int presses = 0;     // pointer presses it read
};

// The bars beside a letterboxed view (a window of another shape than the view): one calm
// dark blue-grey, whatever the scene's own clear colour.
inline constexpr Color kLetterboxColor{0.11f, 0.12f, 0.16f, 1};

struct SdlOptions {
    int width = 1280, height = 800;  // the logical size; the window scales it with letterboxing
    bool fullscreen = false;         // desktop-sized, and the logical size follows the desktop
    // The logical size follows the window's whenever it changes (a browser page whose canvas
    // fills the window and turns with the tablet), keeping one landscape shape for the run:
    // width and height give the starting size, and the shape is theirs turned landscape.
    // In landscape the view fills the window; turned to portrait it spans the width with
    // bars above and below; a window of another shape gets bars on two sides.
    bool followWindow = false;
    bool software = false;           // force the software renderer
    // No display needed: the software renderer, and SDL's dummy video driver when no
    // display is reachable (neither DISPLAY nor WAYLAND_DISPLAY, and no SDL_VIDEODRIVER).
    // Under Xvfb a window is still opened there. For screenshots.
    bool offscreen = false;
    bool audio = true;               // false: run silent without opening a device
    // The sound device closes after a few seconds of quiet, so the sound server is not kept
    // streaming silence; the next sound opens it again. A browser page keeps it open: there
    // closing it throws the page's AudioContext away, and a new one starts suspended.
    bool audioSleeps = true;
    // The drawing has the display's own pixels (two per point on most tablets); false draws
    // one per point and the display scales it up, a quarter of the pixels at a ratio of 2.
    bool highDpi = true;
    int maxFps = 60;                 // frame cap when vsync does not hold presents back; 0: none
    std::string title;               // the window's title
    std::string fontFile;            // TTF for Text items; empty: text is not drawn
    // When set: offscreen, a fixed 1/60 s frame step with no frame cap (N frames are N/60 s
    // of game time), and the last frame drawn is saved here as PNG when the backend is
    // destroyed (a failure is logged to stderr). For an error the caller can act on, use
    // captureNextFrame before the last frame instead.
    std::string screenshotFile;
    // Measurement (numbers --bench): told of every frame, on the main thread.
    std::function<void(const FrameTiming&)> onFrame;
    // On the software renderer a frame redraws only what changed. With this set, each such
    // frame is also drawn in full and the two pictures compared pixel for pixel (damageCheck).
    bool checkDamage = false;
};

// What checkDamage found so far.
struct DamageCheck {
    long long frames = 0;      // frames drawn both ways
    long long mismatches = 0;  // of which the pictures differed
    std::string first;         // where the first difference was ("frame N, pixel X,Y")
    double redrawn = 0;        // the share of the view the frames redrew, on average
    long long composed = 0;    // times the scenery was composed
    double lastRedrawn = 0;    // the share of the view the last of those frames redrew
};

// The pixels the backend holds for pictures, in bytes: the pictures' own textures, their
// stretched copies and the composed scenery.
struct PictureMemory {
    size_t textures = 0, copies = 0, scenery = 0;
    size_t total() const { return textures + copies + scenery; }
};

class SdlBackend : public Backend {
public:
    // Saves the frame drawn by the next render() as a PNG, read before it is presented.
    // That render throws EngineError if the file cannot be written.
    virtual void captureNextFrame(const std::string& pngFile) = 0;
    // Drops SdlOptions::screenshotFile: a run that failed or was stopped writes no picture.
    virtual void discardScreenshot() = 0;
    // False once the mixer could not be opened: sounds keep their lengths but are silent.
    virtual bool audioOpen() const = 0;
    // Tells the player why the game cannot go on, in a message box over the window; nothing
    // when offscreen.
    virtual void showError(const std::string& message) = 0;
    // Queues an event as if the platform had sent it (scripted play in a window); it is read
    // at the next pollEvents, before SDL's own.
    virtual void inject(const InputEvent& event) = 0;
    // What checkDamage found so far.
    virtual DamageCheck damageCheck() const = 0;
    virtual PictureMemory pictureMemory() const = 0;
    // The next frame is one frame step long, however long ago the last one was: a game that
    // was not driven for a while (a hidden browser page) goes on from the moment it left.
    virtual void restartClock() = 0;
    // A frame with a picture of the game in it (a visible sprite, not only a flat clear)
    // has been presented: what a person sees as the game having appeared.
    virtual bool pictureShown() const = 0;
};

// Throws EngineError when SDL, the window or the renderer cannot be started.
std::unique_ptr<SdlBackend> makeSdlBackend(const SdlOptions& options = {});

// Why the font file cannot draw text, or "": it is opened as the text is, and text is drawn
// with it (the digits and a few letters), so a cut or damaged font is found at start-up and
// not as blank numbers later. Needs no window.
std::string fontProblem(const std::string& file);

}  // namespace engine

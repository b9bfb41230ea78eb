// SPDX-License-Identifier: MIT
#pragma once
// The platform seam: everything the engine needs of a window, a renderer, a mixer and
// the OS. Two implementations: headless (tests, bots, benchmarks) and SDL2.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw.h"
#include "engine/math.h"

namespace engine {

// A platform event, in bottom-left screen pixels.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, TouchDown, TouchMove, TouchUp, Back, Quit };
    Type type = Type::PointerMove;
    Vec2 position;
    long long touchId = 0;
};

// Decoded, not yet uploaded. Decoding may run on a worker thread.
struct DecodedImage {
    std::string path;
    int width = 0, height = 0;
    std::shared_ptr<void> payload;  // backend-specific pixels
    size_t bytes = 0;               // the memory the pixels take, as kept
};
struct DecodedSound {
    std::string path;
    double length = 0;
    std::shared_ptr<void> payload;
};

// The view a window shows, in pixels: all of it when it is at least as wide as it is tall. A
// window taller than wide shows a landscape view of its own shape turned (height by width)
// across its whole width, with bars above and below: the game lays its scenes out for a
// landscape view, and this keeps all of it in sight, as a tablet turned to portrait does.
struct ViewSize {
    int width = 0, height = 0;
};
ViewSize landscapeView(int windowWidth, int windowHeight);

class Backend {
public:
    virtual ~Backend() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Appends this frame's events.
    virtual void pollEvents(std::vector<InputEvent>& out) = 0;
    // Seconds the last frame took: fixed in headless, measured on a real display.
    virtual double frameTime() = 0;

    // Thread-safe; throws EngineError naming the file when it is missing or unreadable.
    virtual DecodedImage decodeImage(const std::string& file) = 0;
    virtual DecodedSound decodeSound(const std::string& file) = 0;
    // Main thread only.
    virtual uint32_t uploadImage(DecodedImage image) = 0;
    virtual uint32_t uploadSound(DecodedSound sound) = 0;
    // Frees an uploaded image that nothing draws any more; its id is never given again.
    virtual void releaseImage(uint32_t /*texture*/) {}

    // voice: one per audio source; play on a voice restarts it, a one-shot overlaps.
    virtual void play(uint32_t sound, uint32_t voice, float volume, bool oneShot) = 0;
    virtual void stop(uint32_t voice) = 0;

    virtual void render(const DrawList& list) = 0;
    // At the end of a drawn pass, after what follows its present: the platform may hold the
    // loop back to its frame rate here.
    virtual void pace() {}
    // Instead of render, in a still pass (nothing to draw, nothing due): the platform may
    // sleep until input comes, for at most this many seconds (infinity: nothing is
    // scheduled). The next frameTime is the true time that passed.
    virtual void rest(double /*seconds*/) {}
    // Ends a rest early; callable from any thread.
    virtual void wake() {}
    // The platform needs a frame drawn though nothing changed (its pictures were lost, the
    // window took another size).
    virtual bool wantsFrame() const { return false; }
    virtual void openUrl(const std::string& url) = 0;
    virtual bool threadsAvailable() const { return true; }
    // Lines for the log that arose outside a frame (while starting, say); the engine logs
    // them as errors at the start of the next frame.
    virtual std::vector<std::string> takeMessages() { return {}; }
};

}  // namespace engine

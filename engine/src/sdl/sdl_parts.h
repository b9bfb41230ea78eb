// SPDX-License-Identifier: MIT
#pragma once
// Pieces of the SDL2 backend, each owning its share of SDL: the mixer and the text cache.
// Only the backend's own sources include this header.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <utility>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend.h"
#include "engine/draw.h"

namespace engine::sdl {

// An area-averaged copy of the picture at width x height (each no larger than the source's),
// as RGBA32; the caller frees it. Null with SDL's error set when a surface cannot be made.
SDL_Surface* downscaled(SDL_Surface* source, int width, int height);

// A rectangle of whole screen pixels, edges x0 <= x < x1 and y0 <= y < y1.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool overlaps(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool holds(const PixelRect& o) const { return o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1; }
    PixelRect joined(const PixelRect& o) const {
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    PixelRect within(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
};

// One item of a frame as the damage finder sees it: where it can put pixels (on screen).
struct Placed {
    const DrawItem* item = nullptr;
    PixelRect at;
};

// Where the frame now differs from the one on screen (before), as disjoint areas to redraw.
// An item is unchanged when the same item, in the same order relative to the other unchanged
// ones, was on screen; every other item's old and new place is damaged. Each area is then
// grown until every item of the new frame (from index fixedItems on) that touches it lies
// wholly inside it, so no item is ever drawn cut by an area's edge: a scaled picture cut
// short is sampled differently from a whole one, and the two frames must match exactly.
// Items before fixedItems (the composed scenery, copied pixel for pixel) may be cut.
std::vector<PixelRect> damagedAreas(const std::vector<Placed>& before, const std::vector<Placed>& now,
                                    size_t fixedItems, PixelRect screen,
                                    bool (*same)(const DrawItem&, const DrawItem&));

// Silences ALSA's own error printing (unless NUMBERS_SDL_LOG is set); before audio starts.
void quietLibraryNoise();
// Marks the GL driver libraries loaded now never to be unloaded (sdl_gl_drivers.cpp).
void keepGlDriversLoaded();

// SDL_mixer: decoded chunks by id, and which channel each voice owns. A voice's play
// restarts its own channel; one-shots take any free channel, so they overlap.
class Mixer {
public:
    // wanted = false: stays silent without trying a device and without a message.
    // sleeps = false: the device stays open through any quiet (see idle).
    Mixer(bool wanted, bool sleeps);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    bool open() const { return open_; }
    // Thread-safe. Silent mixer: no samples, only the length read from the file.
    DecodedSound decode(const std::string& file);
    uint32_t upload(DecodedSound sound);
    // On a sleeping device the sound waits for afterPresent: opening the device takes tens of
    // milliseconds with a sound server, and the frame that answers a tap is shown first.
    void play(uint32_t sound, uint32_t voice, float volume, bool oneShot);
    void stop(uint32_t voice);
    // After the frame is presented: opens a sleeping device for the sounds that wait, and
    // starts them.
    void afterPresent();
    // Once a frame: closes the device after a while with nothing playing, so that neither
    // SDL's audio thread nor the sound server keeps streaming silence. The next sound (or
    // decode) opens it again, with the same format, and starts from its beginning.
    void idle();
    // How long until idle would close the device (infinity: it will not, being asleep or
    // kept open, or waiting to open).
    double secondsToSleep();
    // Nothing can be heard: no device, or it sleeps.
    bool asleep() {
        std::lock_guard<std::mutex> lock(deviceMutex_);
        return !open_ || !awake_;
    }

    // Lines for the log written while starting, before any frame could log them.
    std::vector<std::string> takeNotes() {
        std::lock_guard<std::mutex> lock(deviceMutex_);
        return std::exchange(notes_, {});
    }

private:
    std::vector<std::string> notes_;
    int freeChannel();
    // The channel the voice still owns, or -1 (its clip ended and another may have it).
    int ownedChannel(uint32_t voice) const;

    // Under deviceMutex_. False: the device sleeps (closed) and opens on the next use.
    bool awake_ = false;
    bool wakeFailed_ = false;  // reported once
    bool wake();
    void sleep();

    bool open_ = false;                          // a device was found: clips are decoded for it
    bool sleeps_ = true;                         // idle may close the device
    int frequency_ = 0, channels_ = 0, bytesPerSample_ = 0;
    uint16_t format_ = 0;
    uint64_t quietSince_ = 0;                    // SDL ticks when the last sound was seen playing
    // Decoders are started lazily inside SDL_mixer, and a decode needs the device open: the
    // worker's decodes and the main thread's opening and closing of the device take turns.
    std::mutex deviceMutex_;
    std::vector<std::shared_ptr<void>> chunks_;  // id - 1; empty when silent
    std::vector<long long> channelOwner_;        // voice that started the channel; -1 for one-shots
    std::unordered_map<uint32_t, int> voiceChannel_;
    struct Waiting {
        uint32_t sound, voice;
        float volume;
        bool oneShot;
    };
    std::vector<Waiting> waiting_;  // sounds asked for while the device slept
    void start(uint32_t sound, uint32_t voice, float volume, bool oneShot);
};

// Text drawn with SDL2_ttf: white glyphs, tinted when drawn, kept in a small LRU so a label
// that does not change is rendered once.
class TextCache {
public:
    TextCache(SDL_Renderer* renderer, const std::string& fontFile);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Entry {
        std::string key;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUse = 0;
    };
    // nullptr when there is no font or the text cannot be rendered.
    const Entry* get(const std::string& text, int pixelSize, TextAlign align);
    // A mark of the uses so far, and the texts and font sizes not used since one: after a
    // scene switch, what only the scene that went showed goes.
    uint64_t uses() const { return uses_; }
    void dropUnusedSince(uint64_t mark);

private:
    TTF_Font* font(int pixelSize);
    void reportOnce(const std::string& line);

    static constexpr size_t kTextures = 128;
    static constexpr size_t kFonts = 8;
    SDL_Renderer* renderer_;
    std::string fontFile_;
    std::vector<char> fontData_;  // read once; every size opens from memory
    bool reported_ = false;
    std::list<Entry> entries_;    // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    struct SizedFont { TTF_Font* font = nullptr; uint64_t lastUse = 0; };
    std::map<int, SizedFont> fonts_;
    uint64_t uses_ = 0;
};

}  // namespace engine::sdl

// SPDX-License-Identifier: MIT
// Text items: rendered white once per (text, size, alignment) and tinted at draw time, so
// a label whose colour or alpha is animated is not rendered again.
#include <cstdint>
#include <fstream>
#include <iterator>

#include "asset_info.h"
#include "engine/app.h"
#include "sdl_parts.h"

namespace engine {

namespace {

// Whether any pixel of a rendered text shows: a damaged font may give blank glyphs.
bool inked(SDL_Surface& text) {
    // Pixels are read as whole Uint32 values, so a surface that is empty, not four bytes a pixel
    // or cannot be locked counts as blank. One pixel with nonzero alpha is enough to end both
    // loops.
    if (text.w <= 0 || text.h <= 0 || text.format->BytesPerPixel != 4 || SDL_LockSurface(&text) != 0) return false;
    bool any = false;
    for (int y = 0; y < text.h && !any; ++y) {
        // The pitch counts bytes and may exceed four times the width, so the row is found in bytes
        // before the cast.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(text.pixels) + y * text.pitch);
        for (int x = 0; x < text.w && !any; ++x) any = (row[x] & text.format->Amask) != 0;
    }
    SDL_UnlockSurface(&text);
    return any;
}

// Why the font's table directory does not fit the file, or "": every table must lie whole
// inside it. A cut font still opens, and draws blank the glyphs that were in the lost part.
std::string tablesProblem(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reads a big-endian number: bytes 01 02 give 258. It checks no bounds, so d's size must be
    // tested before each call.
    const auto be = [&d](size_t at, int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(d[at + static_cast<size_t>(i)]);
        return v;
    };
    if (d.size() < 12) return "cut short";
    const uint64_t tables = be(4, 2);
    // A 12-byte header, then 16 bytes for each table: 10 tables need at least 172 bytes.
    if (tables == 0 || d.size() < 12 + 16 * tables) return "cut short in its table directory";
    for (uint64_t t = 0; t < tables; ++t) {
        const size_t record = static_cast<size_t>(12 + 16 * t);
        // Offset and length are 32 bits each but added in 64, so a huge pair cannot wrap round and
        // seem to fit.
        if (be(record + 8, 4) + be(record + 12, 4) > d.size())
            return "cut short: its " + d.substr(record, 4) + " table runs past the end of the file";
    }
    return "";
}

}  // namespace

std::string fontProblem(const std::string& file) {
    try {
        detail::checkAssetFile(file);
    } catch (const std::exception& e) {
        return e.what();
    }
    if (std::string why = tablesProblem(file); !why.empty()) return why;
    // The font library is shut down at the end only if it was started here, so fonts a running
    // backend holds stay usable.
    const bool started = TTF_WasInit() == 0;
    if (started && TTF_Init() != 0) return std::string("cannot start the font library: ") + TTF_GetError();
    std::string why;
    if (TTF_Font* font = TTF_OpenFont(file.c_str(), 48)) {
        SDL_Surface* text = TTF_RenderUTF8_Blended(font, "0123456789 + = ?", SDL_Color{255, 255, 255, 255});
        if (!text) why = TTF_GetError();
        else if (!inked(*text)) why = "draws nothing";
        SDL_FreeSurface(text);
        TTF_CloseFont(font);
    } else {
        why = TTF_GetError();
    }
    if (started) TTF_Quit();
    return why;
}

}  // namespace engine

namespace engine::sdl {

// Any failure leaves fontData_ empty, and get then returns null for every text.
TextCache::TextCache(SDL_Renderer* renderer, const std::string& fontFile) : renderer_(renderer), fontFile_(fontFile) {
    if (fontFile_.empty()) return;
    try {
        detail::checkAssetFile(fontFile_);
    } catch (const std::exception& e) {
        reportOnce(std::string(e.what()) + ": text is not drawn");
        return;
    }
    std::ifstream in(fontFile_, std::ios::binary);
    fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (fontData_.empty()) reportOnce("cannot read font " + fontFile_ + ": text is not drawn");
}

// Must run while the renderer and the font library are still up, since both are needed to release
// what is held here.
TextCache::~TextCache() {
    for (Entry& e : entries_) SDL_DestroyTexture(e.texture);
    for (auto& [size, f] : fonts_) TTF_CloseFont(f.font);
}

// One flag serves every message, so only the first problem of this cache is logged.
void TextCache::reportOnce(const std::string& line) {
    if (reported_) return;
    reported_ = true;
    logError(line);
}

// Called only when get has to render, so a font's lastUse marks its last rendering, not the last
// showing of a cached text.
TTF_Font* TextCache::font(int pixelSize) {
    ++uses_;
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) {
        it->second.lastUse = uses_;
        return it->second.font;
    }
    // The stream reads fontData_ in place, so those bytes must stay unchanged while any font is
    // open. The 1 below hands the stream to SDL_ttf to close.
    SDL_RWops* rw = SDL_RWFromConstMem(fontData_.data(), static_cast<int>(fontData_.size()));
    if (!rw) return nullptr;
    TTF_Font* f = TTF_OpenFontRW(rw, 1, pixelSize);
    if (!f) {
        reportOnce("cannot open font " + fontFile_ + ": " + TTF_GetError());
        return nullptr;
    }
    // The new font is already open here, so a size that fails to open pushes out no working one.
    if (fonts_.size() >= kFonts) {
        auto oldest = fonts_.begin();
        for (auto i = fonts_.begin(); i != fonts_.end(); ++i)
            if (i->second.lastUse < oldest->second.lastUse) oldest = i;
        TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
    fonts_[pixelSize] = {f, uses_};
    return f;
}

// With a mark of 40, a last use of 40 goes and 41 stays. A font closed here opens again when next
// needed.
void TextCache::dropUnusedSince(uint64_t mark) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->lastUse > mark) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->texture);
        // The key belongs to the list entry, so the index is cleared first.
        index_.erase(it->key);
        it = entries_.erase(it);
    }
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (it->second.lastUse > mark) {
            ++it;
            continue;
        }
        TTF_CloseFont(it->second.font);
        it = fonts_.erase(it);
    }
}

// The entry belongs to the cache: use the pointer before a later get or dropUnusedSince can remove
// it.
const TextCache::Entry* TextCache::get(const std::string& text, int pixelSize, TextAlign align) {
    if (fontData_.empty() || text.empty() || pixelSize <= 0) return nullptr;
    // Both numbers come before the text, so a '|' within the text cannot make two keys alike.
    std::string key = std::to_string(pixelSize) + '|' + std::to_string(static_cast<int>(align)) + '|' + text;
    if (auto it = index_.find(key); it != index_.end()) {
        // Splicing moves the node without invalidating its iterator, so index_ needs no update.
        entries_.splice(entries_.begin(), entries_, it->second);
        entries_.front().lastUse = ++uses_;
        return &entries_.front();
    }
    TTF_Font* f = font(pixelSize);
    if (!f) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (text.find('\n') != std::string::npos) {
        // Alignment is a setting of the shared font, so it is set again before each wrapped
        // rendering.
        TTF_SetFontWrappedAlign(f, align == TextAlign::Left ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
        surface = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0);  // 0: break at newlines only
    } else {
        surface = TTF_RenderUTF8_Blended(f, text.c_str(), white);
    }
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The least recently used entry is at the back, and goes only once the new texture exists.
    if (entries_.size() >= kTextures) {
        SDL_DestroyTexture(entries_.back().texture);
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    entries_.push_front({key, texture, w, h, ++uses_});
    index_[key] = entries_.begin();
    return &entries_.front();
}

}  // namespace engine::sdl

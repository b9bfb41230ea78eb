// SPDX-License-Identifier: MIT
// Text items: rendered white once per (text, size, alignment) and tinted at draw time, so
// a label whose colour or alpha is animated is not rendered again.
#include <fstream>
#include <iterator>

#include "asset_info.h"
#include "engine/app.h"
#include "sdl_parts.h"

namespace engine::sdl {

// Loads the font file into memory once, then turns strings into white SDL textures on demand.
// get() answers from the texture cache or, on a miss, takes an open font from font(), renders a
// surface and uploads it. Both caches are bounded: textures sit in a list with the most recently
// used in front, and fonts carry a use count. Open fonts read straight from fontData_, so it must
// stay unchanged while they exist. If it is empty, get() returns nullptr for all text.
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

// Must run before the renderer is destroyed and SDL_ttf shut down. The fonts close while fontData_
// still exists, since members are destroyed after this body.
TextCache::~TextCache() {
    for (Entry& e : entries_) SDL_DestroyTexture(e.texture);
    for (auto& [size, f] : fonts_) TTF_CloseFont(f.font);
}

// One flag covers every kind of failure, so a font that fails to open on each draw does not flood
// the log.
void TextCache::reportOnce(const std::string& line) {
    if (reported_) return;
    reported_ = true;
    logError(line);
}

TTF_Font* TextCache::font(int pixelSize) {
    ++uses_;
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) {
        it->second.lastUse = uses_;
        return it->second.font;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(fontData_.data(), static_cast<int>(fontData_.size()));
    if (!rw) return nullptr;
    // The 1 hands rw to SDL_ttf, which closes it even when opening fails.
    TTF_Font* f = TTF_OpenFontRW(rw, 1, pixelSize);
    if (!f) {
        reportOnce("cannot open font " + fontFile_ + ": " + TTF_GetError());
        return nullptr;
    }
    // Eviction comes after a successful open, so a failed open costs no cached font.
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

const TextCache::Entry* TextCache::get(const std::string& text, int pixelSize, TextAlign align) {
    if (fontData_.empty() || text.empty() || pixelSize <= 0) return nullptr;
    // The text goes last, so a '|' inside it cannot be mistaken for a separator: size 24,
    // alignment 0 and "a|b" give "24|0|a|b".
    std::string key = std::to_string(pixelSize) + '|' + std::to_string(static_cast<int>(align)) + '|' + text;
    if (auto it = index_.find(key); it != index_.end()) {
        // Splicing moves the node without invalidating iterators, so index_ stays correct.
        entries_.splice(entries_.begin(), entries_, it->second);
        return &entries_.front();
    }
    TTF_Font* f = font(pixelSize);
    if (!f) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (text.find('\n') != std::string::npos) {
        // Alignment is state of the font, which all texts of this size share, so it is set again
        // before each wrapped render.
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
    if (entries_.size() >= kTextures) {
        SDL_DestroyTexture(entries_.back().texture);
        // The key lives in the entry, so the index is cleared before the entry is popped.
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    entries_.push_front({key, texture, w, h});
    index_[key] = entries_.begin();
    return &entries_.front();
}

}  // namespace engine::sdl

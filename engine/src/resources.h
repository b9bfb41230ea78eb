// SPDX-License-Identifier: MIT
#pragma once
// Where packaged sprites and sounds are found, and the sprite cache (resources.cpp).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/math.h"

namespace engine {
struct SpriteData;
struct ClipData;
struct DecodedSound;
struct DecodedImage;
}  // namespace engine

namespace engine::detail {

// Every sprite and clip loaded in the run, each once, shared by whoever holds it.
struct ResourceCache {
    std::map<std::string, std::shared_ptr<const SpriteData>> sprites;
    // Sprites loaded but not yet drawn, by name: their file, decoded at the first draw.
    std::map<std::string, std::string> pendingSprites;
    // Clips loaded but not yet played, by path: their file, decoded at the first play, and
    // whether the game can do without them (sound effects).
    struct PendingClip {
        std::string file;
        bool effect = false;
    };
    std::map<std::string, PendingClip> pendingClips;
    std::map<std::string, std::shared_ptr<const ClipData>> clips;
    // The last frame each uploaded texture was drawn (or uploaded) in, and the frame of the
    // last scene switch's release: a picture held through a whole scene without being drawn
    // (the number bank's, kept across loads) is freed at the next switch and decoded again
    // when shown.
    std::unordered_map<uint32_t, long long> textureUsed;
    long long spritesReleasedAt = -1;
    // The sound locale set during the run (setSoundLocale); until then the configuration's.
    std::optional<std::string> soundLocale;
};

ResourceCache& resources();

std::shared_ptr<const SpriteData> uploadSprite(const std::string& path, DecodedImage image, float ppu, Vec2 pivot);
std::string spriteFile(const std::string& path);
std::string spriteKey(const std::string& path, float ppu, Vec2 pivot);
std::string soundFile(const std::string& path);
// The path a clip loads from under the sound locale: "<locale>/<path>" where that file
// exists, else path itself.
std::string localisedSound(const std::string& path);
// Frees the textures that only the sprite cache still holds (after a scene switch: what the
// scene that went used alone), so a scene's pictures live as long as the scene.
void releaseUnusedSprites();
// Frees only the textures no sprite outside the cache holds (see unloadUnusedSprites).
void releaseUnheldSprites();
// The sprite's texture for drawing: a sprite not drawn before is decoded and uploaded now.
// 0 (nothing drawn) when its file can no longer be decoded; that is logged once.
uint32_t textureOf(const SpriteData& sprite);
// Uploads pixels decoded elsewhere for the sprites of that name not drawn yet.
void providePixels(const std::string& name, DecodedImage image);
// The clip's sound for playing: a clip not played before is decoded and uploaded now.
// 0 (silence) when its file can no longer be decoded; that is logged once.
uint32_t soundOf(const ClipData& clip);
// Uploads samples decoded elsewhere for a clip of that path not played yet.
void provideSamples(const std::string& path, DecodedSound sound);

}  // namespace engine::detail

#pragma once
// Where packaged sprites and sounds are found, and the sprite cache (resources.cpp).
#include <memory>
#include <string>

#include "engine/math.h"

namespace engine {
struct SpriteData;
struct DecodedImage;
}  // namespace engine

namespace engine::detail {

std::shared_ptr<const SpriteData> uploadSprite(const std::string& path, DecodedImage image, float ppu, Vec2 pivot);
std::string spriteFile(const std::string& path);
std::string spriteKey(const std::string& path, float ppu, Vec2 pivot);
std::string soundFile(const std::string& path);
// Frees the textures that only the sprite cache still holds (after a scene switch: what the
// scene that went used alone), so a scene's pictures live as long as the scene.
void releaseUnusedSprites();

}  // namespace engine::detail

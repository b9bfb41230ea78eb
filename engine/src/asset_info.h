// SPDX-License-Identifier: MIT
#pragma once
// Reads what the headless backend needs of an asset file without decoding it: the pixel
// size of a PNG image, the length of an OGG Vorbis or WAV clip.
#include <cstdint>
#include <string>

namespace engine::detail {

struct ImageInfo { int width = 0; int height = 0; };

// Throw EngineError naming the file when it is missing or not of a known format.
ImageInfo readImageInfo(const std::string& file);
double readSoundLength(const std::string& file);
// readImageInfo, and the whole file checked as a decoder reads it (every chunk there and its
// checksum right): the headless backend's stand-in for decoding, so that a picture a window
// would refuse is refused headless too.
ImageInfo checkImageWhole(const std::string& file);

// No picture, clip or font of the game comes near this; a larger file is refused before a
// decoder reads it into memory.
constexpr std::uintmax_t kMaxAssetBytes = 32u << 20;
// Throws EngineError naming the file when it is not a regular file or is larger than
// kMaxAssetBytes.
void checkAssetFile(const std::string& file);

}  // namespace engine::detail

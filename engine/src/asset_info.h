#pragma once
// Reads what the headless backend needs of an asset file without decoding it: the pixel
// size of a PNG image, the length of an OGG Vorbis or WAV clip.
#include <string>

namespace engine::detail {

struct ImageInfo { int width = 0; int height = 0; };

// Throw EngineError naming the file when it is missing or not of a known format.
ImageInfo readImageInfo(const std::string& file);
double readSoundLength(const std::string& file);

}  // namespace engine::detail

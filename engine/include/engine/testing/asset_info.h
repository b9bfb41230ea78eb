// SPDX-License-Identifier: MIT
#pragma once
// What the headless backend reads of an asset file without decoding it, for tests of those
// readers: the pixel size of a PNG image, the length of a sound.
#include <cstdint>
#include <string>

namespace engine::testing {

struct ImageInfo {
    int width = 0;
    int height = 0;
};

// Throw EngineError naming the file when it is missing or not of a known format.
ImageInfo readImageInfo(const std::string& file);
double readSoundLength(const std::string& file);

// The largest asset file the engine opens; checkAssetFile throws EngineError naming a file
// that is larger, before anything reads it.
extern const std::uintmax_t kMaxAssetBytes;
void checkAssetFile(const std::string& file);

}  // namespace engine::testing

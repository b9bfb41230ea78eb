// SPDX-License-Identifier: MIT
#include "engine/testing/asset_info.h"

#include "asset_info.h"

namespace engine::testing {

// Gives tests the engine's own asset readers, size limit and file check, copying the image size
// into the testing namespace's own type.
ImageInfo readImageInfo(const std::string& file) {
    detail::ImageInfo info = detail::readImageInfo(file);
    return {info.width, info.height};
}

double readSoundLength(const std::string& file) { return detail::readSoundLength(file); }

const std::uintmax_t kMaxAssetBytes = detail::kMaxAssetBytes;
void checkAssetFile(const std::string& file) { detail::checkAssetFile(file); }

}  // namespace engine::testing

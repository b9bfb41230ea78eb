// SPDX-License-Identifier: MIT
#include "engine/headless.h"

#include "asset_info.h"

namespace engine {

HeadlessBackend::HeadlessBackend(int width, int height, double step)
    : windowWidth_(width),
      windowHeight_(height),
      width_(landscapeView(width, height).width),
      height_(landscapeView(width, height).height),
      step_(step) {}

// Appends to out and empties the queue, so each queued event is delivered once.
void HeadlessBackend::pollEvents(std::vector<InputEvent>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

DecodedImage HeadlessBackend::decodeImage(const std::string& file) {
    detail::ImageInfo info = detail::checkImageWhole(file);
    DecodedImage image;
    image.path = file;
    image.width = info.width;
    image.height = info.height;
    // Four bytes per pixel, worked out from the size alone with no pixels stored: 100 by 50 gives
    // 20000. Widening before multiplying keeps a large product from overflowing a narrower type.
    image.bytes = static_cast<size_t>(info.width) * static_cast<size_t>(info.height) * 4;
    ++decodedImages_;
    return image;
}

DecodedSound HeadlessBackend::decodeSound(const std::string& file) {
    DecodedSound sound;
    sound.path = file;
    sound.length = detail::readSoundLength(file);
    return sound;
}

uint32_t HeadlessBackend::uploadImage(DecodedImage image) {
    // Records the path under the same id the next line returns; the counter advances only after
    // both uses.
    liveImages_[nextTexture_] = image.path;
    return nextTexture_++;
}
uint32_t HeadlessBackend::uploadSound(DecodedSound) { return nextSound_++; }

}  // namespace engine

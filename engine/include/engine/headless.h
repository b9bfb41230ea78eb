// SPDX-License-Identifier: MIT
#pragma once
// The headless backend: no window and no sound card. Frames advance by a fixed step,
// images and clips are read for their size and length only, and input is injected.
#include <atomic>
#include <deque>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "engine/backend.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    // A screen (a window) of width x height pixels; its view is landscapeView of it, and
    // width() and height() are the view's.
    HeadlessBackend(int width, int height, double step = 1.0 / 60);

    // Queued events are read at the start of the next frame.
    void push(InputEvent event) { queue_.push_back(event); }
    const std::vector<std::string>& openedUrls() const { return urls_; }
    // What the last frame drew: world sprites, UI items and GUI items.
    const DrawList& lastFrame() const { return last_; }
    double step() const { return step_; }
    // Images uploaded and not yet released: what a window would hold as textures.
    size_t liveImages() const { return liveImages_.size(); }
    // Their files, by texture.
    const std::map<uint32_t, std::string>& liveImageFiles() const { return liveImages_; }
    // Pictures decoded so far, on any thread.
    long long decodedImages() const { return decodedImages_; }

    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void pollEvents(std::vector<InputEvent>& out) override;
    double frameTime() override { return step_; }
    DecodedImage decodeImage(const std::string& file) override;
    DecodedSound decodeSound(const std::string& file) override;
    uint32_t uploadImage(DecodedImage image) override;
    void releaseImage(uint32_t texture) override { liveImages_.erase(texture); }
    uint32_t uploadSound(DecodedSound sound) override;
    void play(uint32_t, uint32_t, float, bool) override {}
    void stop(uint32_t) override {}
    void render(const DrawList& list) override { last_ = list; }
    void openUrl(const std::string& url) override { urls_.push_back(url); }

private:
    int windowWidth_, windowHeight_;
    int width_, height_;
    double step_;
    std::deque<InputEvent> queue_;
    std::vector<std::string> urls_;
    DrawList last_;
    uint32_t nextTexture_ = 1, nextSound_ = 1;
    std::map<uint32_t, std::string> liveImages_;  // by texture: its file
    std::atomic<long long> decodedImages_{0};
};

}  // namespace engine

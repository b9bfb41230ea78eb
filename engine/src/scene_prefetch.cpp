// SPDX-License-Identifier: MIT
// Pictures decoded ahead of a scene switch: a scene a button is about to open (prefetchScene),
// and the load's own pictures, on the decoder's workers; uploaded at their first draw or a
// few a frame after the switch.
#include <utility>

#include "engine/app.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "host.h"
#include "picture_decoder.h"
#include "resources.h"
#include "scene_loading.h"

namespace engine {

namespace detail {

SceneSystem::SceneSystem() = default;
SceneSystem::~SceneSystem() = default;

PictureDecoder* pictureDecoder() {
    SceneSystem& scenes = detail::scenes();
    if (!scenes.decoderMade) {
        scenes.decoderMade = true;
        // Repeatable runs and platforms without threads keep decoding on the main thread.
        if (detail::config().threadedLoading && detail::backend().threadsAvailable())
            scenes.decoder = std::make_unique<PictureDecoder>(detail::backend(), decoderWorkers());
    }
    return scenes.decoder.get();
}

std::optional<DecodedImage> decodedAhead(const std::string& name) {
    PictureDecoder* decoder = detail::scenes().decoder.get();
    if (!decoder) return std::nullopt;
    return decoder->take(name);
}

void dropPrefetches() {
    SceneSystem& scenes = detail::scenes();
    if (!scenes.decoder) return;
    const int active = scenes.activeScene;
    scenes.decoder->drop([active](const std::string&, int scene) { return scene != active; });
}

void keepToBudget() {
    SceneSystem& scenes = detail::scenes();
    PictureDecoder* decoder = scenes.decoder.get();
    if (!decoder) return;
    const int active = scenes.activeScene;
    const size_t budget = detail::config().prefetchBytes;
    const size_t ahead = decoder->heldBytes() - decoder->heldBytes(active);
    if (ahead <= budget) return;
    // Past the budget: a prefetch gives way, the active scene's own pictures stay.
    decoder->drop([active](const std::string&, int scene) { return scene != active; });
    log("pictures decoded ahead dropped: " + std::to_string(ahead >> 10) + " KiB, past the budget of " +
        std::to_string(budget >> 10) + " KiB");
}

void afterSwitch(int index) {
    SceneSystem& scenes = detail::scenes();
    PictureDecoder* decoder = scenes.decoder.get();
    if (!decoder) return;
    // Kept: what the new scene loaded and has not drawn; the rest was asked for in vain.
    const ResourceCache& cache = detail::resources();
    decoder->drop([&](const std::string& name, int scene) {
        return scene != index || !cache.pendingSprites.count(name);
    });
    scenes.uploading = decoder->size(index) > 0;
}

void uploadDecodedAhead() {
    SceneSystem& scenes = detail::scenes();
    PictureDecoder* decoder = scenes.decoder.get();
    if (!scenes.uploading || !decoder) return;
    const ResourceCache& cache = detail::resources();
    // Two a frame: a scene's late pictures are in before anyone asks for them, and no frame
    // takes more than a couple of uploads.
    constexpr size_t kPerFrame = 2;
    std::vector<DecodedImage> ready =
        decoder->takeDecoded(kPerFrame, [&](const std::string& name) { return cache.pendingSprites.count(name) > 0; });
    for (DecodedImage& image : ready) {
        const std::string name = image.path;
        providePixels(name, std::move(image));
    }
    const int active = scenes.activeScene;
    // What the scene no longer holds (freed meanwhile) needs no upload.
    decoder->drop([&](const std::string& name, int scene) { return scene == active && !cache.pendingSprites.count(name); });
    scenes.uploading = decoder->size(active) > 0;
}

}  // namespace detail

void prefetchScene(int buildIndex) {
    detail::SceneSystem& scenes = detail::scenes();
    const std::vector<SceneDef>& list = detail::config().scenes;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size()))
        throw EngineError("no scene with build index " + std::to_string(buildIndex) + " to decode ahead");
    if (buildIndex == scenes.activeScene) return;
    if (scenes.passRunning) {
        scenes.prefetchAfterDraw = buildIndex;  // the button pressed last wins, as below
        return;
    }
    detail::PictureDecoder* decoder = detail::pictureDecoder();
    if (!decoder) return;  // nothing to decode on but the frame itself
    // One scene ahead at a time: the button pressed last is the one that may open.
    decoder->drop([&](const std::string&, int scene) { return scene != buildIndex && scene != scenes.activeScene; });
    const detail::ResourceCache& cache = detail::resources();
    for (const std::string& p : list[buildIndex].sprites) {
        auto known = cache.sprites.find(detail::spriteKey(p, 100, {0.5f, 0.5f}));
        if (known != cache.sprites.end() && known->second->texture != 0) continue;  // shared, uploaded already
        try {
            decoder->want(p, detail::spriteFile(p), buildIndex);
        } catch (const std::exception&) {
            // Left to the scene's load, which reports it.
        }
    }
}

void prefetchScene(const std::string& name) {
    const int index = sceneIndex(name);
    if (index < 0) throw EngineError("no scene named \"" + name + "\" to decode ahead");
    prefetchScene(index);
}

}  // namespace engine

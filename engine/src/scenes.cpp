// SPDX-License-Identifier: MIT
// The build list, scene switches and background loads.
#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "asset_info.h"
#include "frame_clock.h"
#include "host.h"
#include "input_system.h"
#include "engine/app.h"
#include "engine/audio.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "lifecycle.h"
#include "observers.h"
#include "picture_decoder.h"
#include "resources.h"
#include "run_state.h"
#include "scene_loading.h"

namespace engine {

namespace {
// A load asked for while the frame hands out presses and releases comes from a tap.
std::optional<double> tapTime() {
    if (!detail::inputState().dispatching) return std::nullopt;
    return detail::clock().now;
}
}  // namespace

// Decodes a scene's declared assets ahead of its activation: on a worker thread where the
// platform has threads, else a few files per frame on the main thread.
class BackgroundLoad : public AsyncOperation {
public:
    int index = 0;
    std::vector<std::string> spriteFiles, spritePaths, soundFiles, soundPaths;
    // Per sprite and per sound: false for a later scene's asset, only checked.
    std::vector<bool> keepSprite, keepSound;
    std::vector<DecodedImage> images;
    std::vector<DecodedSound> sounds;
    std::vector<std::string> errors;
    std::atomic<size_t> decoded{0};
    std::atomic<bool> decodingDone{false};
    std::atomic<bool> cancel{false};
    bool done = false;
    std::optional<double> tappedAt;  // game clock of the request, when a tap asked for it
    // Started by a plain load: decodes on the worker ahead of the switch, which waits for it;
    // without threads it decodes at the switch, all at once. Where there are picture workers
    // its pictures go to them instead, and the switch does not wait for its sounds.
    bool plain = false;
    // A plain load whose pictures went to the decoder: its sounds are taken when decoded,
    // after the switch, which waits for none of them.
    bool afterSwitch = false;
    std::thread worker;

    ~BackgroundLoad() override {
        cancel = true;
        if (worker.joinable()) worker.join();
    }
    size_t total() const { return spriteFiles.size() + soundFiles.size(); }
    float progress() const override {
        if (done) return 1.0f;
        size_t t = total();
        if (t == 0) return 0.9f;
        return 0.9f * static_cast<float>(decoded.load()) / static_cast<float>(t);
    }
    bool isDone() const override { return done; }

    // Decodes item k (images first, then sounds). Only touches this load's own vectors,
    // each entry written by exactly one call.
    void decodeOne(Backend& backend, size_t k) {
        try {
            if (k < spriteFiles.size()) {
                if (keepSprite[k]) images[k] = backend.decodeImage(spriteFiles[k]);
                else detail::readImageInfo(spriteFiles[k]);
            } else {
                size_t j = k - spriteFiles.size();
                try {
                    if (keepSound[j]) sounds[j] = backend.decodeSound(soundFiles[j]);
                    else detail::readSoundLength(soundFiles[j]);
                } catch (const std::exception&) {
                    // Left undecoded: the scene's own load of it reports it.
                }
            }
        } catch (const std::exception& e) {
            std::lock_guard<std::mutex> lock(errorsMutex);
            errors.push_back(e.what());
        }
        ++decoded;
    }
    std::mutex errorsMutex;
};

namespace {
std::shared_ptr<BackgroundLoad> startLoad(int buildIndex, bool plain);

const SceneDef& sceneAt(int index) {
    const std::vector<SceneDef>& scenes = detail::config().scenes;
    if (index < 0 || index >= static_cast<int>(scenes.size()))
        throw EngineError("no scene with build index " + std::to_string(index) + " (the build list has " +
                          std::to_string(scenes.size()) + ")");
    return scenes[index];
}

int indexOf(const std::string& name) {
    int i = sceneIndex(name);
    if (i < 0) throw EngineError("no scene named \"" + name + "\" in the build list");
    return i;
}

void switchTo(detail::SceneSystem& scenes, int index) {
    const SceneDef& def = sceneAt(index);
    detail::unloadScene();
    detail::buildScene(index);
    detail::afterSwitch(index);
    // What the scene that went used alone is freed at the end of the frame, once its
    // objects' storage has gone too; the new scene holds its own.
    scenes.releaseSpritesDue = true;
    scenes.releaseWhenStill = true;
    detail::notify([&](Observer& o) { o.onScene(def.name, index); });
}
}  // namespace

namespace {

// Waits for the load's worker, then uploads what it decoded, unless the same pictures or
// sounds came in meanwhile. False: a picture could not be decoded and the run stops.
bool adopt(BackgroundLoad& loadRef) {
    detail::ResourceCache& cache = detail::resources();
    BackgroundLoad* load = &loadRef;
    {
        if (load->worker.joinable()) load->worker.join();
        // A picture that cannot be decoded is one the scene cannot do without. A sound is
        // reported by the scene's own load of it, which knows whether it is an effect.
        // A plain load's failures are left to the scene's build, which loads the file again.
        if (!load->errors.empty() && !load->plain) {
            detail::failRun("scene " + sceneAt(load->index).name +
                            " cannot be loaded: " + load->errors.front());
            return false;
        }
        for (size_t k = 0; k < load->images.size(); ++k) {
            if (load->images[k].width == 0) continue;
            auto known = cache.sprites.find(detail::spriteKey(load->spritePaths[k], 100, {0.5f, 0.5f}));
            if (known == cache.sprites.end())
                detail::uploadSprite(load->spritePaths[k], std::move(load->images[k]), 100, {0.5f, 0.5f});
            else if (known->second->texture == 0)  // loaded meanwhile, not drawn yet: these are its pixels
                detail::providePixels(load->spritePaths[k], std::move(load->images[k]));
        }
        for (size_t k = 0; k < load->sounds.size(); ++k) {
            // Skipped: failed to decode (logged above), or loaded meanwhile on the main thread.
            // Skipped too: a later scene's sound, only checked.
            if (load->sounds[k].path.empty()) continue;
            if (cache.clips.count(load->soundPaths[k])) {  // loaded meanwhile: not played yet, these are its samples
                detail::provideSamples(load->soundPaths[k], std::move(load->sounds[k]));
                continue;
            }
            auto data = std::make_shared<ClipData>();
            data->path = load->soundPaths[k];
            data->length = load->sounds[k].length;
            data->sound = detail::backend().uploadSound(std::move(load->sounds[k]));
            cache.clips[data->path] = data;
        }
    }
    return true;
}

}  // namespace

namespace detail {

void buildScene(int index) {
    SceneSystem& scenes = detail::scenes();
    const SceneDef& def = sceneAt(index);
    scenes.activeScene = index;
    scenes.building = true;
    scenes.builtObjects.clear();
    try {
        if (def.build) def.build();
    } catch (const std::exception& e) {
        // Half a scene is a dead screen (no pieces, no way home): the run stops and says why.
        detail::failRun("scene " + def.name + " cannot be built: " + e.what());
    }
    scenes.building = false;
    awakeBuilt();
}

void cancelLoads() {
    SceneSystem& scenes = detail::scenes();
    for (auto& load : scenes.backgroundLoads) {
        load->cancel = true;
        if (load->worker.joinable()) load->worker.join();
    }
    scenes.backgroundLoads.clear();
    scenes.decoder.reset();  // its workers end here, while the backend they decode with stands
}

void finishLoads() {
    SceneSystem& scenes = detail::scenes();
    Backend& backend = detail::backend();
    for (size_t i = 0; i < scenes.backgroundLoads.size();) {
        std::shared_ptr<BackgroundLoad> load = scenes.backgroundLoads[i];
        if (load->afterSwitch) {  // its scene is on: its sounds come in once decoded
            if (load->decodingDone) {
                scenes.backgroundLoads.erase(scenes.backgroundLoads.begin() + static_cast<long>(i));
                adopt(*load);
                load->done = true;
            } else {
                ++i;
            }
            continue;
        }
        if (load->plain) {  // taken by the plain load's switch below
            ++i;
            continue;
        }
        if (!load->decodingDone && !load->worker.joinable()) {
            // No threads: a few files each frame, so the progress display keeps moving.
            for (int k = 0; k < 4 && load->decoded < load->total(); ++k) load->decodeOne(backend, load->decoded);
            if (load->decoded >= load->total()) load->decodingDone = true;
        }
        if (!load->decodingDone || !load->allowSceneActivation) {
            ++i;
            continue;
        }
        scenes.backgroundLoads.erase(scenes.backgroundLoads.begin() + static_cast<long>(i));
        if (adopt(*load)) {
            scenes.activeSceneTappedAt = load->tappedAt;
            switchTo(scenes, load->index);
        }
        load->done = true;
    }
    detail::keepToBudget();
    if (!scenes.pendingLoad) detail::uploadDecodedAhead();
    if (scenes.pendingLoad) {
        int index = *scenes.pendingLoad;
        scenes.pendingLoad.reset();
        // The plain load's decoding ahead, if it started one: finished here, then taken.
        bool ok = true;
        for (size_t i = 0; i < scenes.backgroundLoads.size(); ++i) {
            std::shared_ptr<BackgroundLoad> load = scenes.backgroundLoads[i];
            if (!load->plain || load->afterSwitch || load->index != index) continue;
            if (load->worker.joinable() && load->spriteFiles.empty() && !load->decodingDone) {
                // Only sounds left, none needed for the first picture: taken once decoded.
                load->afterSwitch = true;
                break;
            }
            scenes.backgroundLoads.erase(scenes.backgroundLoads.begin() + static_cast<long>(i));
            if (!load->worker.joinable())
                for (size_t k = load->decoded; k < load->total(); ++k) load->decodeOne(backend, k);
            ok = adopt(*load);
            load->done = true;
            break;
        }
        if (ok) {
            scenes.activeSceneTappedAt = scenes.pendingLoadTappedAt;
            switchTo(scenes, index);
        }
    }
}

void startDecodingAsked() {
    SceneSystem& scenes = detail::scenes();
    scenes.passRunning = false;
    if (const std::optional<int> asked = std::exchange(scenes.prefetchAfterDraw, std::nullopt))
        prefetchScene(*asked);
    const std::optional<int> load = std::exchange(scenes.loadAfterDraw, std::nullopt);
    if (load && scenes.pendingLoad == load && detail::runState().failure.empty()) startLoad(*load, true);
}

}  // namespace detail


void loadScene(int buildIndex) {
    const SceneDef& def = sceneAt(buildIndex);
    detail::SceneSystem& scenes = detail::scenes();
    scenes.pendingLoad = buildIndex;
    scenes.pendingLoadTappedAt = tapTime();
    // A scene that declares its assets has them decoded on the worker from now until the
    // switch at the next frame, which waits for the rest (the loading screen's pictures
    // while the first frame is shown). Without threads they are decoded at the switch.
    // A plain load asked for earlier in this frame is replaced, with its decoding ahead.
    for (size_t i = 0; i < scenes.backgroundLoads.size();) {
        auto& load = scenes.backgroundLoads[i];
        if (load->plain && !load->afterSwitch && load->index == buildIndex) return;
        if (load->plain) {
            load->cancel = true;
            scenes.backgroundLoads.erase(scenes.backgroundLoads.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    scenes.loadAfterDraw.reset();
    if (def.sprites.empty() && def.sounds.empty()) return;
    if (scenes.passRunning) {
        scenes.loadAfterDraw = buildIndex;
        return;
    }
    // A missing file is reported by the scene's build, as for any plain load.
    if (detail::runState().failure.empty()) startLoad(buildIndex, true);
}

void loadScene(const std::string& name) { loadScene(indexOf(name)); }

std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex) { return startLoad(buildIndex, false); }

namespace {

std::shared_ptr<BackgroundLoad> startLoad(int buildIndex, bool plain) {
    const detail::ResourceCache& cache = detail::resources();
    const SceneDef& def = sceneAt(buildIndex);
    auto load = std::make_shared<BackgroundLoad>();
    load->index = buildIndex;
    load->plain = plain;
    load->tappedAt = tapTime();
    // Paths are resolved here on the main thread; the worker only reads files.
    const size_t ownSprites = def.sprites.size(), ownSounds = def.sounds.size();
    // A plain load's pictures go to the decoder's workers, in parallel; the switch then waits
    // only for those its first picture draws.
    detail::PictureDecoder* decoder = plain ? detail::pictureDecoder() : nullptr;
    std::vector<std::string> spriteList = def.sprites, soundList = def.sounds;
    if (!plain) {  // the later scenes' assets are checked once, by the start-up load
        spriteList.insert(spriteList.end(), def.laterSprites.begin(), def.laterSprites.end());
        soundList.insert(soundList.end(), def.laterSounds.begin(), def.laterSounds.end());
    }
    for (size_t i = 0; i < spriteList.size(); ++i) {
        const std::string& p = spriteList[i];
        if (cache.sprites.count(detail::spriteKey(p, 100, {0.5f, 0.5f}))) continue;
        std::string file;
        try {
            file = detail::spriteFile(p);
        } catch (const std::exception& e) {
            if (plain) continue;  // the scene's build reports it, as without decoding ahead
            // The load could never finish: the run stops here and names the file.
            detail::failRun("scene " + def.name + " cannot be loaded: " + e.what());
            load->done = true;
            return load;
        }
        if (decoder) {
            decoder->want(p, file, buildIndex);
            continue;
        }
        load->spritePaths.push_back(p);
        load->spriteFiles.push_back(file);
        load->keepSprite.push_back(i < ownSprites);
    }
    for (size_t i = 0; i < soundList.size(); ++i) {
        const std::string p = detail::localisedSound(soundList[i]);
        if (cache.clips.count(p)) continue;
        std::string file;
        try {
            file = detail::soundFile(p);
        } catch (const std::exception&) {
            continue;  // the scene's own load of it reports it, as an effect or not
        }
        load->soundPaths.push_back(p);
        load->soundFiles.push_back(file);
        load->keepSound.push_back(i < ownSounds);
    }
    load->images.resize(load->spriteFiles.size());
    load->sounds.resize(load->soundFiles.size());
    if (load->total() == 0) {
        load->decodingDone = true;
    } else if (detail::config().threadedLoading && detail::backend().threadsAvailable()) {
        Backend* backend = &detail::backend();
        BackgroundLoad* raw = load.get();
        load->worker = std::thread([raw, backend] {
            for (size_t k = 0; k < raw->total() && !raw->cancel; ++k) raw->decodeOne(*backend, k);
            raw->decodingDone = true;
        });
    }
    detail::scenes().backgroundLoads.push_back(load);
    return load;
}

}  // namespace

std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name) { return loadSceneAsync(indexOf(name)); }

int activeSceneIndex() { return detail::scenes().activeScene; }

std::optional<double> activeSceneTappedAt() { return detail::scenes().activeSceneTappedAt; }

std::string activeSceneName() {
    const int active = detail::scenes().activeScene;
    const std::vector<SceneDef>& scenes = detail::config().scenes;
    if (active < 0 || active >= static_cast<int>(scenes.size())) return "";
    return scenes[active].name;
}

int sceneCount() { return static_cast<int>(detail::config().scenes.size()); }

int sceneIndex(const std::string& name) {
    const auto& scenes = detail::config().scenes;
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine

// SPDX-License-Identifier: MIT
#pragma once
// The build list of scenes, and loading them.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One scene: its content is built by a function, and the assets it declares are
// decoded by the background loader before the scene is activated.
struct SceneDef {
    std::string name;
    std::function<void()> build;
    std::vector<std::string> sprites;  // sprite paths, decoded ahead in background loads
    std::vector<std::string> sounds;   // clip paths, likewise
    // Assets of later scenes that a background load of this one only checks (each file is
    // there and readable) and counts in its progress, without keeping their pixels or
    // samples: each is decoded when a scene that uses it is built.
    std::vector<std::string> laterSprites, laterSounds;
};

// A background load. progress runs from 0 to 0.9 while the scene's assets are decoded
// and stays at 0.9 until the scene is activated; isDone turns true once it has been.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual float progress() const = 0;
    virtual bool isDone() const = 0;
    bool allowSceneActivation = true;
};

// Loads replace every object that is not kept across loads, at the start of the next frame.
void loadScene(int buildIndex);
void loadScene(const std::string& name);
std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);

// Starts decoding, on worker threads, the pictures a scene declares, ahead of a load of it
// that may follow (its button is pressed): a load of it then waits for none of them, and its
// first picture only for the ones it draws. One scene ahead at a time; the pixels go when the
// screen settles without that load, or when they pass EngineConfig::prefetchBytes. Does
// nothing where pictures are decoded on the main thread (no threads, repeatable runs).
void prefetchScene(int buildIndex);
void prefetchScene(const std::string& name);

int activeSceneIndex();
// When the load that brought in the active scene (plain or in the background) was asked for
// by a tap, from a press or release on a button or an object: the game clock of that request.
// None when the code asked for it of itself (a start-up chain, a timed reload).
std::optional<double> activeSceneTappedAt();
std::string activeSceneName();
int sceneCount();
// Build index of a scene name, or -1.
int sceneIndex(const std::string& name);

}  // namespace engine

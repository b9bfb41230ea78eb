// SPDX-License-Identifier: MIT
#pragma once
// Loads a scene by build index in the background while a slider and a percentage label
// show how far it has got.
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace game {

class InitializingScript;

// What the loader shows for the engine's load progress (0 to 0.9 while loading, 0.9 once
// the scene waits for activation).
struct LoadProgressView {
    float value = 0;      // the slider: progress / 0.9, clamped to 0..1
    std::string percent;  // value * 100 to the nearest whole number, ties to even, and "%"
    std::string logLine;  // value in its shortest exact text form, e.g. "0.5"
};
LoadProgressView loadProgressView(float progress);

class LevelLoader : public engine::Behaviour<LevelLoader> {
public:
    // Set by the scene.
    engine::Handle<engine::Slider> slider;
    engine::Handle<engine::Text> progressText;  // the scene's own words; never written here
    engine::Handle<engine::RichText> textMeshProgress;

    // Button action: background load of a scene by build index.
    void LoadLevel(int sceneIndex);

private:
    friend class InitializingScript;
    // Starts the load and updates the display once per frame, the first time at once.
    engine::Routine LoadSceneAsynchronously(int sceneIndex);
};

}  // namespace game

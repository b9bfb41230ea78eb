// SPDX-License-Identifier: MIT
#include "game/app/start_up.h"

#include "engine/scene.h"
#include "engine/world.h"

namespace game {

// Chains the first scenes: scene 0 loads scene 1, which marks the number bank as kept before
// loading scene 2.
void PreInitializingScript::start() { engine::loadScene(1); }

void InitializingScript::start() {
    engine::dontDestroyOnLoad(numbersObject);
    LevelLoader& loader = *levelLoader;
    loader.startRoutine(loader.LoadSceneAsynchronously(2));
}

}  // namespace game

// SPDX-License-Identifier: MIT
// Build index 0: one object that hands over to the loading scene.
#include "engine/world.h"
#include "game/app/scene_names.h"
#include "game/app/start_up.h"
#include "game/scenes/scenes.h"

namespace game::scenes {

namespace {
void build() { engine::createObject("PreInitializing")->addComponent<PreInitializingScript>(); }
}  // namespace

engine::SceneDef startScene() { return {kStartScene, build, {}, {}}; }

}  // namespace game::scenes

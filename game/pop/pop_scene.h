// SPDX-License-Identifier: MIT
#pragma once
#include "engine/scene.h"

namespace game::scenes {

// The scene's name: its row in the table of games, scripts' --scene and @NAMEs use it.
inline constexpr char kPopScene[] = "PopScene";

// The pop scene: a sky, the spawner with its three templates (balloons, rockets, fruit) and
// their sounds, the corner buttons (home, a new game) and the fades in.
engine::SceneDef popScene();

}  // namespace game::scenes

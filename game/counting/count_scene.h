// SPDX-License-Identifier: MIT
#pragma once
#include "engine/scene.h"

namespace game::scenes {

// The scene's name: its row in the table of games, scripts' --scene and @NAMEs use it.
inline constexpr char kCountScene[] = "CountScene";

// The counting game: a meadow, the nine groups of objects, the four answer boards, the
// controller on the main camera, and the home button.
engine::SceneDef countScene();

}  // namespace game::scenes

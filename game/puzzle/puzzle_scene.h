// SPDX-License-Identifier: MIT
#pragma once
#include "engine/scene.h"

namespace game::scenes {

// The scene's name: its row in the table of games, scripts' --scene and @NAMEs use it.
inline constexpr char kPuzzleScene[] = "MapShadows";

// The number-to-shadow puzzle: the controller with its templates, the celebration and the
// corner buttons.
engine::SceneDef puzzleScene();

}  // namespace game::scenes

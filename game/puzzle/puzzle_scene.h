// SPDX-License-Identifier: MIT
#pragma once
#include "engine/scene.h"

namespace game::scenes {

// The number-to-shadow puzzle: the controller with its templates, the celebration and the
// corner buttons.
engine::SceneDef puzzleScene();

}  // namespace game::scenes

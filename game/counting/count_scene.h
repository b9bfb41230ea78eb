// SPDX-License-Identifier: MIT
#pragma once
#include "engine/scene.h"

namespace game::scenes {

// The counting game: a meadow, the nine groups of objects, the four answer boards, the
// controller on the main camera, and the home button.
engine::SceneDef countScene();

}  // namespace game::scenes

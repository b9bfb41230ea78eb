// SPDX-License-Identifier: MIT
#pragma once
#include "engine/scene.h"

namespace game::scenes {

// The shelf sorting game: a wooden shelf with three numbered boards, three groups of pictures
// to sort onto them, and the corner buttons.
engine::SceneDef shelfScene();

}  // namespace game::scenes

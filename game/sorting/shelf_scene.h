// SPDX-License-Identifier: MIT
#pragma once
#include "engine/scene.h"

namespace game::scenes {

// The scene's name: its row in the table of games, scripts' --scene and @NAMEs use it.
inline constexpr char kShelfScene[] = "ShelfScene";

// The shelf sorting game: a wooden shelf with three numbered boards, three groups of pictures
// to sort onto them, and the corner buttons.
engine::SceneDef shelfScene();

}  // namespace game::scenes

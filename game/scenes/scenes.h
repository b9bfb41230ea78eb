#pragma once
// The scenes of the build list, one builder file each.
#include "engine/scene.h"

namespace game::scenes {

// Build index 0: hands over to the loading scene.
engine::SceneDef startScene();
// Build index 1, "loading": the number bank, the ad manager and the progress display.
engine::SceneDef loadingScene();
// "MenuScene": a big picture button for each game in the build list, and quitting.
engine::SceneDef menuScene();
// "MapShadows": the number-to-shadow puzzle.
engine::SceneDef puzzleScene();

}  // namespace game::scenes

// SPDX-License-Identifier: MIT
#pragma once
// The scenes of the app frame, one builder file each; the games' scenes come from the table
// of games (games.h).
#include <string>

#include <vector>

#include "engine/scene.h"
#include "game/scenes/games.h"

namespace game::scenes {

// Build index 0: hands over to the loading scene.
engine::SceneDef startScene();
// Build index 1, "loading": the language chosen (see game/app/language.h), the number bank,
// the ad manager and the progress display.
engine::SceneDef loadingScene(const std::string& forcedLanguage = {}, const std::string& deviceLanguage = {});
// "MenuScene": a big picture button for each game of the table (one to eight), and quitting.
engine::SceneDef menuScene(const std::vector<GameEntry>& table);

}  // namespace game::scenes

// SPDX-License-Identifier: MIT
#pragma once
// The table of games: one row per game. The build list takes each game's scene from it and
// the menu lays out a big picture button for each row in order. Adding a game is a folder
// under game/ with its components and its scene builder, and one row in games.cpp.
#include <string>
#include <vector>

#include "engine/scene.h"

namespace game {

struct GameEntry {
    const char* scene;       // the scene's name (its folder's constant), loaded by the menu button and by scripts
    const char* menuButton;  // the name of its menu button ("@PuzzleButton" in scripts)
    const char* menuSprite;  // the button's picture
    // Its scene content and the assets it loads; the name is taken from `scene`.
    engine::SceneDef (*sceneBuilder)();
};

// The games, in the menu's order.
const std::vector<GameEntry>& games();

// A game's scene as the build list holds it: its builder's content under its name.
engine::SceneDef sceneOf(const GameEntry& game);
// The row of a scene name; throws engine::EngineError for a name that is not a game's.
const GameEntry& gameNamed(const std::string& scene);

}  // namespace game

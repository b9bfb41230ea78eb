// SPDX-License-Identifier: MIT
#pragma once
// The game's build list of scenes and the values a run starts from.
#include <string>
#include <vector>

#include "engine/scene.h"
#include "game/scenes/games.h"

namespace game {

struct GameOptions {
    // The first content scene after start-up (build index 2); empty: "MenuScene".
    std::string firstScene;
    // The language to speak whatever else says (--lang; a shipped code) or empty.
    std::string language;
    // The device's language (the environment's locale, the browser's languages), or empty.
    std::string deviceLanguage;
    // The table of games the menu and the build list are made of; empty: games(). Tests
    // give tables of other lengths.
    std::vector<GameEntry> games;
};

// Index 0 "start", index 1 "loading", then the content scenes with "MenuScene" (or
// options.firstScene, which must name one of them) at index 2 and the others after it.
// Throws engine::EngineError for an unknown firstScene.
std::vector<engine::SceneDef> buildList(const GameOptions& options);

// Puts every static field of the game back to its value at process start.
void resetStatics();

}  // namespace game

// SPDX-License-Identifier: MIT
#include "game/scenes/games.h"

#include "engine/error.h"
#include "game/counting/count_scene.h"
#include "game/pop/pop_scene.h"
#include "game/puzzle/puzzle_scene.h"
#include "game/sorting/shelf_scene.h"

namespace game {

// Holds the table of games, built on the first call and returned by reference ever after, and
// turns a row into its scene or finds the row for a name.
const std::vector<GameEntry>& games() {
    // Each row: the scene, its menu button and picture, its builder.
    static const std::vector<GameEntry> table{
        {scenes::kPuzzleScene, "PuzzleButton", "ui/btn_puzzle", scenes::puzzleScene},
        {scenes::kCountScene, "CountButton", "ui/btn_count", scenes::countScene},
        {scenes::kShelfScene, "ShelfButton", "ui/btn_shelf", scenes::shelfScene},
        {scenes::kPopScene, "PopButton", "ui/btn_balloons", scenes::popScene},
    };
    return table;
}

engine::SceneDef sceneOf(const GameEntry& game) {
    engine::SceneDef def = game.sceneBuilder();
    // Replaces whatever name the builder gave; puzzleScene(), for one, leaves it empty.
    def.name = game.scene;
    return def;
}

const GameEntry& gameNamed(const std::string& scene) {
    // Searches the built-in table, so a game present only in GameOptions::games is not found;
    // names must match exactly, case included.
    for (const GameEntry& g : games())
        if (scene == g.scene) return g;
    throw engine::EngineError("no game plays in a scene named \"" + scene + "\"");
}

}  // namespace game

// SPDX-License-Identifier: MIT
#pragma once
// The scene names that the menu's own actions load (LoadMenuScene, LoadPuzzleScene,
// LoadCountScene). Each scene's builder and its row in the table of games take the name from
// here; games reached through LoadScene keep their name in their own table row.
namespace game {

inline constexpr char kMenuScene[] = "MenuScene";
inline constexpr char kPuzzleScene[] = "MapShadows";
inline constexpr char kCountScene[] = "CountScene";

}  // namespace game

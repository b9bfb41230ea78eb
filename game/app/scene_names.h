// SPDX-License-Identifier: MIT
#pragma once
// Every scene's name, in one place: the start-up chain's two scenes, the menu and each game.
// The build list, the menu's actions (LoadMenuScene, LoadPuzzleScene, LoadCountScene), the
// table of games and the scripts' --scene all use these.
namespace game {

inline constexpr char kStartScene[] = "start";
inline constexpr char kLoadingScene[] = "loading";
inline constexpr char kMenuScene[] = "MenuScene";
inline constexpr char kPuzzleScene[] = "MapShadows";
inline constexpr char kCountScene[] = "CountScene";
inline constexpr char kShelfScene[] = "ShelfScene";
inline constexpr char kPopScene[] = "PopScene";

}  // namespace game

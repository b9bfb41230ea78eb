// SPDX-License-Identifier: MIT
#pragma once
// The frame's own scenes: the start-up chain's two and the menu. Each game's scene name lives
// in its own folder, beside its scene builder.
namespace game {

inline constexpr char kStartScene[] = "start";
inline constexpr char kLoadingScene[] = "loading";
inline constexpr char kMenuScene[] = "MenuScene";

}  // namespace game

// SPDX-License-Identifier: MIT
#pragma once
// The moment a scene that a tap loaded ignores its buttons: the second tap of a child's double
// tap lands on the new scene, often where another button stands (every game's home button is
// where the menu's door is).

namespace game {

inline constexpr double kSettleSeconds = 0.4;

// True while the active scene was loaded by a tap less than kSettleSeconds ago.
bool settlingAfterLoad();

}  // namespace game

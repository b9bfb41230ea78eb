// SPDX-License-Identifier: MIT
#pragma once
// The intro variant of the latest puzzle game. The puzzle draws it (as Controller::tweenType)
// and its pieces enter by it; the shelf items enter the same way, so the value lives here in
// the frame, where both games can read it without one including the other.
namespace game {

struct IntroTween {
    IntroTween() = delete;
    // 1 to 8 once a puzzle game has started in this run; 0 before: no intro.
    static inline int type = 0;
};

}  // namespace game

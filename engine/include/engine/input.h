// SPDX-License-Identifier: MIT
#pragma once
// Pointer and touch input for this frame. Screen points are pixels with the origin at the
// bottom-left corner and y up.
#include <vector>

#include "engine/math.h"

namespace engine {

enum class Platform { Desktop, Android, IOS };
enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    long long id = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
};

namespace input {
// The pointer is the mouse and the first touch: touch on desktop arrives as mouse input.
bool pointerPressed();   // went down this frame
bool pointerReleased();  // went up this frame
bool pointerHeld();
// The pointer went down this frame and no UI element took the press: a press meant for the
// world. Game code that polls the pointer for taps asks this, never pointerPressed, so a tap
// on a button never also plays the scene behind it.
bool pressedOutsideUi();
Vec2 pointerPosition();
Vec2 mousePosition();
bool mouseButton(int button = 0);
const std::vector<Touch>& touches();
int touchCount();
// The platform's back key (Escape on desktop) went down this frame.
bool backPressed();
Platform platform();
}  // namespace input

}  // namespace engine

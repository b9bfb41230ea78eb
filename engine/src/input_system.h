// SPDX-License-Identifier: MIT
#pragma once
// The input state of the frame, and the dispatch of presses to the UI and the world
// (input_system.cpp).
#include <vector>

#include "engine/backend.h"
#include "engine/input.h"
#include "engine/object.h"

namespace engine::detail {

struct InputState {
    bool pressed = false, released = false, held = false, back = false;
    bool pressedOutsideUi = false;  // a press this frame that no UI element took
    // True while the frame hands out presses and releases: a load asked for then is a tap's.
    bool dispatching = false;
    Vec2 pointer;
    std::vector<Touch> touches;
};

struct InputSystem {
    InputState state;
    ObjectHandle pressedObject;  // gets the release of the press it took
    bool uiHasPress = false;
};

InputSystem& input();
const InputState& inputState();

// Reads the backend's events of this frame into the state (events keeps them, in order).
// True when the platform asked to quit.
bool readInput(std::vector<InputEvent>& events);
// Presses, moves and releases in the order they came: the UI first, then the front-most
// collider. pointerBefore is where the pointer was before this frame's events.
void dispatchPointer(const std::vector<InputEvent>& events, Vec2 pointerBefore);

}  // namespace engine::detail

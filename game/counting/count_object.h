// SPDX-License-Identifier: MIT
#pragma once
// An object that can be counted: a tap tells the counting controller (onTapped), which
// splashes it, says the next number and turns its collider off, while it takes taps. A tap on
// it once counted gives a small wiggle and no voice: it was heard, and it is not counted again.
#include "engine/component.h"
#include "engine/handle.h"
#include "game/presentation/signal.h"

namespace game {

class CountObjectScript : public engine::Behaviour<CountObjectScript> {
public:
    // Raised with the object at every press; the controller connects it.
    Signal<engine::ObjectHandle> onTapped{"a tap on a counting object"};

    void onMouseDown() override;
    void update() override;  // the counted object's wiggle
};

}  // namespace game

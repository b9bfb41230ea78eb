// SPDX-License-Identifier: MIT
#pragma once
// Taps on the world, for a game that takes a tap on whatever is under the finger rather than
// on objects of its own: in every frame in which the pointer goes down, the object whose 2D
// collider is under it (the front-most one, through the main camera's ray) is reported with
// onTapped. A tap that hits nothing reports nothing, and neither does a press that a button
// of the UI took: that tap is the button's alone.
#include "engine/component.h"
#include "engine/handle.h"
#include "game/presentation/signal.h"

namespace game {

class TapSensor : public engine::Behaviour<TapSensor> {
public:
    // The game's controller connects it.
    Signal<engine::ObjectHandle> onTapped{"a tap on the world"};

    void update() override;
};

}  // namespace game

// SPDX-License-Identifier: MIT
#pragma once
// An object that can be counted: a tap hands it to the counting controller, which splashes
// it, says the next number and turns its collider off. A tap on it once counted gives a small
// wiggle and no voice: it was heard, and it is not counted again.
#include "engine/component.h"
#include "engine/handle.h"

namespace game {

class CountControllerScript;

class CountObjectScript : public engine::Behaviour<CountObjectScript> {
public:
    engine::Handle<CountControllerScript> controllerScript;  // set by the scene

    void onMouseDown() override;
    void update() override;  // the counted object's wiggle
};

}  // namespace game

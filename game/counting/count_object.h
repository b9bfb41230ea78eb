// SPDX-License-Identifier: MIT
#pragma once
// An object that can be counted: a tap hands it to the counting controller, which splashes
// it, says the next number and turns its collider off.
#include "engine/component.h"
#include "engine/handle.h"

namespace game {

class CountControllerScript;

class CountObjectScript : public engine::Behaviour<CountObjectScript> {
public:
    engine::Handle<CountControllerScript> controllerScript;  // set by the scene

    void onMouseDown() override;
};

}  // namespace game

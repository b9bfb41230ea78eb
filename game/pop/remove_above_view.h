// SPDX-License-Identifier: MIT
#pragma once
// A rising copy of the pop scene (a balloon, a rocket, a launched rocket) is removed in the
// first frame in which all of its pictures are above the view's top edge, as a fruit is
// removed below it: nothing the player can see changes, and a scene whose copies have all
// gone draws nothing new.
#include "engine/camera.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace game {

class RemoveAboveView : public engine::Behaviour<RemoveAboveView> {
public:
    void update() override;

private:
    engine::Handle<engine::Camera> camera;  // the main camera, found at the first update
};

}  // namespace game

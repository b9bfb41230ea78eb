// SPDX-License-Identifier: MIT
#pragma once
// Answers every tap on the world while its object is shown: a copy of the burst template where
// the finger lands. For the stretches where the game asks nothing (a celebration), so that no
// tap goes unanswered. A press that a button took is the button's alone.
#include <functional>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace game {

class TapSparkles : public engine::Behaviour<TapSparkles> {
public:
    engine::ObjectHandle burst;  // copied at the tap; removes itself once played
    float depth = -5;            // world z of the copies: in front of the scene's play
    // What else a tap does, given where the burst was made (optional: a scene that points at
    // its way on).
    std::function<void(engine::Vec3)> afterBurst;

    void update() override;
};

}  // namespace game

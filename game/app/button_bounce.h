// SPDX-License-Identifier: MIT
#pragma once
// The press response of a picture button: it squashes (wider and lower) the moment a finger
// lands on it and springs back with a bounce when the finger lifts, whether or not the tap
// ends on it. Sits beside the engine's Button and watches it.
#include "engine/component.h"
#include "engine/math.h"

namespace game {

class ButtonBounce : public engine::Behaviour<ButtonBounce> {
public:
    // Share of the button's size that its invisible hit area covers: more than the squash
    // takes away, so a press on the rim is still released on the button.
    static constexpr float kHitMargin = 1.12f;

    engine::Vec2 squash{1.08f, 0.88f};  // times the rest scale while held
    double squashSeconds = 0.08;
    double bounceSeconds = 0.5;

    void start() override;
    void update() override;

private:
    engine::Vec3 rest = engine::Vec3::one();
    bool held = false;
};

}  // namespace game

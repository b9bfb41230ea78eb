// SPDX-License-Identifier: MIT
#pragma once
// The press response of a picture button: it squashes (wider and lower) the moment a finger
// lands on it and springs back with a bounce when the finger lifts, whether or not the tap
// ends on it. Sits beside the engine's Button and watches it.
//
// It bounces back to the size the scene gives the button at rest, whenever the press comes:
// while the scene grows the button in or shrinks it away, that is where the scene's tween
// ends, never the size of the moment. It can also pulse gently, to invite a tap, until the
// button is pressed.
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
    float pulseAmount = 0.08f;    // the pulse's swell, a share of the rest size
    double pulseSeconds = 1.2;    // one swell and back

    void start() override;
    void update() override;

    // Starts the gentle pulse; the next press ends it, and so does the end of the given number
    // of swells (0: none), after which the button rests at its size and draws nothing new.
    void startPulse(int swells = 0);
    bool pulsing() const { return pulse; }
    // The size the button comes back to.
    engine::Vec3 restScale() const { return rest; }

private:
    // Where the button rests as the scene has it now: the end of the scene's own scale tween
    // when one runs, else its scale (while no tween of this component runs).
    void followScene();
    void squashDown();
    void springBack();

    engine::Vec3 rest = engine::Vec3::one();
    engine::Vec3 ownTarget;  // the end of the last tween this component started
    bool held = false;     // squashed, by a press held or a tap not yet let go
    bool tapOnly = false;  // the press that squashed it was released in its own frame
    int seenPresses = 0;   // the button's presses() when last looked at
    double squashedAt = 0;
    bool pulse = false;
    double pulseStartedAt = 0;
    double pulseEndsAt = 0;  // with a number of swells; else 0
};

}  // namespace game

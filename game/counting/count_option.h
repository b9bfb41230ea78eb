// SPDX-License-Identifier: MIT
#pragma once
// The tap area of one answer board of the counting game. The controller writes the game's
// answer and the board's number; a tap while the controller takes taps either starts the
// right-answer sequence (run here, on this component) or plays a wrong sound and shakes the
// board.
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace game {

class CountControllerScript;

class CountOptionScript : public engine::Behaviour<CountOptionScript> {
public:
    // Set by the scene: the board this option belongs to (its name identifies the board to
    // the controller, and it is what shakes), and the counting controller.
    engine::ObjectHandle parentBoard;
    // Written by the controller each game, in decimal.
    std::string currentAnswer;
    std::string currentText;
    engine::Handle<CountControllerScript> controllerScript;

    void onMouseDown() override;

private:
    void shakeBoard();

    // Where the board rests: a tap during a shake starts the next one from here, so the board
    // never creeps away.
    engine::Vec3 restPosition;
};

}  // namespace game

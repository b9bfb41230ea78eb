// SPDX-License-Identifier: MIT
#pragma once
// The tap area of one answer board of the counting game. The controller writes the game's
// answer and the board's number, and judges each tap it is told of (onTapped): while it takes
// taps, the right board starts the right-answer sequence (run here, on this component) and
// any other plays a wrong sound and shakes its board.
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "game/presentation/signal.h"

namespace game {

class CountOptionScript : public engine::Behaviour<CountOptionScript> {
public:
    // Set by the scene: the board this option belongs to (its name identifies the board to
    // the controller, and it is what shakes).
    engine::ObjectHandle parentBoard;
    // Written by the controller each game, in decimal.
    std::string currentAnswer;
    std::string currentText;
    // Raised with this option at every press; the controller connects it.
    Signal<CountOptionScript&> onTapped{"a tap on a counting board"};

    void onMouseDown() override;

    // The name of parentBoard; a board that the scene did not set is an engine error.
    const std::string& boardName() const;
    // The wrong-answer wobble: 0.3 s about where the board rests.
    void shakeBoard();

private:

    // Where the board rests: a tap during a shake starts the next one from here, so the board
    // never creeps away.
    engine::Vec3 restPosition;
};

}  // namespace game

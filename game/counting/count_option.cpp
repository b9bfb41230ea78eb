// SPDX-License-Identifier: MIT
#include "game/counting/count_option.h"

#include "engine/error.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace game {

namespace {

constexpr double kShakeSeconds = 0.3;
constexpr engine::Vec3 kShakeAmount{0.2f, 0.2f, 0.2f};

}  // namespace

void CountOptionScript::onMouseDown() { onTapped(*this); }

const std::string& CountOptionScript::boardName() const {
    // The message names this option's own object, as there is no board to ask.
    if (!parentBoard) throw engine::EngineError("the counting option \"" + gameObject().name() + "\" has no board");
    return parentBoard->name();
}

void CountOptionScript::shakeBoard() {
    // In mid-shake the board is off its place, so its position is stored only when no position
    // tween runs; otherwise the place stored earlier is put back before the new shake starts.
    if (engine::tween::isTweening(parentBoard, engine::TransformProperty::Position))
        parentBoard->setPosition(restPosition);
    else
        restPosition = parentBoard->position();
    engine::tween::shakePosition(parentBoard, kShakeAmount, {kShakeSeconds});
}

}  // namespace game

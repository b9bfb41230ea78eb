// SPDX-License-Identifier: MIT
#include "game/counting/count_option.h"

#include "engine/camera.h"
#include "engine/error.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "game/counting/count_controller.h"

namespace game {

namespace {

constexpr double kShakeSeconds = 0.3;
constexpr engine::Vec3 kShakeAmount{0.2f, 0.2f, 0.2f};

// The counting controller on the main camera's object.
CountControllerScript& sceneController() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) throw engine::EngineError("a counting board needs the main camera, which carries the controller");
    return cam->gameObject().require<CountControllerScript>();
}

}  // namespace

void CountOptionScript::onMouseDown() {
    CountControllerScript& c = sceneController();
    if (!c.enableOptions) return;
    if (!parentBoard) throw engine::EngineError("the counting option \"" + gameObject().name() + "\" has no board");
    if (currentAnswer == currentText) {
        startRoutine(c.SetAnswerRoutine(parentBoard->name()));
        return;
    }
    if (!controllerScript) throw engine::EngineError("the counting option \"" + gameObject().name() + "\" has no controller");
    controllerScript->PlayWrongClip();
    shakeBoard();
}

void CountOptionScript::shakeBoard() {
    if (engine::tween::isTweening(parentBoard, engine::TransformProperty::Position))
        parentBoard->setPosition(restPosition);
    else
        restPosition = parentBoard->position();
    engine::tween::shakePosition(parentBoard, kShakeAmount, {kShakeSeconds});
}

}  // namespace game

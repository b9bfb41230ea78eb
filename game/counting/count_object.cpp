// SPDX-License-Identifier: MIT
#include "game/counting/count_object.h"

#include "engine/error.h"
#include "game/counting/count_controller.h"

namespace game {

void CountObjectScript::onMouseDown() {
    if (!controllerScript) throw engine::EngineError("a counting object needs the scene's counting controller");
    if (!controllerScript->enableOptions) return;
    controllerScript->PlaySequenceNumber(object());
}

}  // namespace game

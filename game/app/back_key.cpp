// SPDX-License-Identifier: MIT
#include "game/app/back_key.h"

#include "engine/input.h"

namespace game {

void BackKey::update() {
    if (engine::input::backPressed() && onBack) onBack();
}

}  // namespace game

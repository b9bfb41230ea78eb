// SPDX-License-Identifier: MIT
#include "game/counting/count_object.h"

namespace game {

void CountObjectScript::onMouseDown() { onTapped(object()); }

}  // namespace game

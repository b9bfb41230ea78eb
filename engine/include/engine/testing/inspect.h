// SPDX-License-Identifier: MIT
#pragma once
// Questions tests ask of the engine's systems that the game never needs to ask.
#include <optional>
#include <string>

#include "engine/math.h"

namespace engine {
class Collider2D;
}

namespace engine::testing {

// The collider a press at this world point goes to (the front-most enabled collider on an
// active object under it), or nullptr.
Collider2D* pressTarget(Vec2 world);
// The centre of the active UI element of that name, in bottom-left screen pixels.
std::optional<Vec2> uiElementCenter(const std::string& name);

}  // namespace engine::testing

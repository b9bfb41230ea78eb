// SPDX-License-Identifier: MIT
// Finding a UI element by name from outside the engine: the same lookup the headless
// script player uses for @NAME.
#include "engine/ui.h"
#include "systems.h"

namespace engine {

std::optional<Vec2> uiElementCentre(const std::string& name) { return detail::uiElementCenter(name); }

}  // namespace engine

// SPDX-License-Identifier: MIT
#include "engine/testing/inspect.h"

#include "physics_world.h"
#include "systems.h"

namespace engine::testing {

// Forwards test queries to the engine's internals: the frontmost collider at a point, a named UI
// element's centre.
Collider2D* pressTarget(Vec2 world) { return detail::frontmostColliderAt(world); }
std::optional<Vec2> uiElementCenter(const std::string& name) { return detail::uiElementCenter(name); }

}  // namespace engine::testing

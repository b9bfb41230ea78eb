// SPDX-License-Identifier: MIT
#include "game/counting/count_object.h"

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/sprite.h"
#include "game/presentation/wiggle.h"

namespace game {

void CountObjectScript::onMouseDown() { onTapped(object()); }

// Counted, the object has no collider for presses to find, so it looks at the pointer itself:
// a press on its picture that no button and no collider took.
void CountObjectScript::update() {
    if (!engine::input::pressedOutsideUi()) return;
    const auto* collider = gameObject().getComponent<engine::BoxCollider2D>();
    if (!collider || collider->enabled()) return;  // not counted yet: presses come by the collider
    const auto* renderer = gameObject().getComponent<engine::SpriteRenderer>();
    engine::Camera* cam = engine::Camera::main();
    if (!renderer || !cam) return;
    engine::Vec2 p = engine::input::pointerPosition();
    engine::Vec2 at = cam->screenToWorldPoint({p.x, p.y, 0}).xy();
    if (!renderer->bounds().contains(at) || engine::physics::raycast(at, {})) return;
    wiggle(object());
}

}  // namespace game

// SPDX-License-Identifier: MIT
#include "game/presentation/tap_sparkles.h"

#include "engine/camera.h"
#include "engine/error.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/world.h"

namespace game {

// A press outside the UI is converted from screen to world coordinates, its z replaced by depth,
// and the same point goes to the copied burst and to afterBurst; with no main camera the tap is
// dropped.
void TapSparkles::update() {
    if (!engine::input::pressedOutsideUi()) return;
    if (!burst) throw engine::EngineError("TapSparkles on " + gameObject().name() + " has no burst to copy");
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Vec2 p = engine::input::pointerPosition();
    engine::Vec3 at = cam->screenToWorldPoint({p.x, p.y, 0});
    const engine::Vec3 where{at.x, at.y, depth};
    engine::instantiate(burst, where);
    if (afterBurst) afterBurst(where);
}

}  // namespace game

// SPDX-License-Identifier: MIT
#include "game/presentation/tap_sensor.h"

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "game/presentation/main_camera.h"

namespace game {

void TapSensor::update() {
    // A press a button took is the button's alone.
    if (!engine::input::pressedOutsideUi()) return;
    engine::Ray ray = mainCamera().screenPointToRay(engine::input::pointerPosition());
    engine::RaycastHit2D hit = engine::physics::raycast(ray.origin.xy(), ray.direction.xy());
    if (hit) onTapped(hit.collider->object());
}

}  // namespace game

// SPDX-License-Identifier: MIT
#include "game/presentation/view_anchor.h"

#include "engine/camera.h"
#include "engine/object.h"

namespace game {

void ViewAnchor::start() {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;  // nothing to anchor to: the object stays where the scene put it
    engine::Vec3 at = cam->viewportToWorldPoint({viewport.x, viewport.y, 0});
    engine::Vec3 now = gameObject().position();
    gameObject().setPosition({at.x + offset.x, at.y + offset.y, now.z});
}

}  // namespace game

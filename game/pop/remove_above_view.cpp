// SPDX-License-Identifier: MIT
#include "game/pop/remove_above_view.h"

#include <algorithm>
#include <limits>

#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/world.h"

namespace game {

void RemoveAboveView::update() {
    engine::Camera* cam = camera.get();
    if (!cam) {
        cam = engine::Camera::main();
        if (!cam) return;
        camera = cam->handle<engine::Camera>();
    }
    // The lowest edge of the copy's pictures, its own and its children's (a rocket's flame
    // hangs below its body).
    float bottom = std::numeric_limits<float>::infinity();
    for (const engine::SpriteRenderer* r : gameObject().getComponentsInChildren<engine::SpriteRenderer>())
        if (r->sprite) bottom = std::min(bottom, r->bounds().y);
    if (bottom == std::numeric_limits<float>::infinity()) bottom = gameObject().position().y;
    const float top = cam->gameObject().position().y + cam->orthographicSize;
    if (bottom > top) engine::destroyNow(object());
}

}  // namespace game

// SPDX-License-Identifier: MIT
// The orthographic camera: a view of 2 * orthographicSize world units in height, centred
// on the camera's object, as wide as the screen's aspect makes it.
#include "engine/camera.h"
#include "host.h"
#include "object_store.h"

namespace engine {

// The list is in creation order, so the oldest active main camera wins. A removed camera's handle
// yields null until the list is compacted, hence the test of cam.
Camera* Camera::main() {
    for (const Handle<Camera>& h : detail::world().kinds.cameras) {
        Camera* cam = h.get();
        if (cam && cam->isMain && cam->isActiveAndEnabled()) return cam;
    }
    return nullptr;
}

float Camera::aspect() const {
    Backend& b = detail::backend();
    // A height of zero falls back to a square view instead of dividing by zero.
    return b.height() > 0 ? static_cast<float>(b.width()) / static_cast<float>(b.height()) : 1.0f;
}

// Maps 0..1 across the view to -1..1 around the camera. With orthographicSize 5 and aspect 1.6, w
// is 8, so v.x = 0.75 lands 4 units right of the centre.
Vec3 Camera::viewportToWorldPoint(Vec3 v) const {
    Vec3 p = gameObject().position();
    float h = orthographicSize, w = orthographicSize * aspect();
    return {p.x + (v.x * 2 - 1) * w, p.y + (v.y * 2 - 1) * h, p.z + v.z};
}

// The inverse of viewportToWorldPoint: 4 units right of the centre with w = 8 gives (0.5 + 1) / 2
// = 0.75.
Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    Vec3 p = gameObject().position();
    float h = orthographicSize, w = orthographicSize * aspect();
    return {((world.x - p.x) / w + 1) / 2, ((world.y - p.y) / h + 1) / 2, world.z - p.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 s) const {
    float W = static_cast<float>(screen::width()), H = static_cast<float>(screen::height());
    return viewportToWorldPoint({s.x / W, s.y / H, s.z});
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 v = worldToViewportPoint(world);
    return {v.x * static_cast<float>(screen::width()), v.y * static_cast<float>(screen::height()), v.z};
}

// An orthographic view has parallel rays, so the direction is +z for every point and only the
// origin varies; it lies at the camera's own z.
Ray Camera::screenPointToRay(Vec2 s) const {
    Vec3 origin = screenToWorldPoint({s.x, s.y, 0});
    return {origin, {0, 0, 1}};
}

namespace screen {
int width() { return detail::backend().width(); }
int height() { return detail::backend().height(); }
}  // namespace screen

}  // namespace engine

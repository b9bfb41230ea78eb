// SPDX-License-Identifier: MIT
#pragma once
// The orthographic camera and the screen.
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

class Camera : public Behaviour<Camera> {
public:
    float orthographicSize = 5;  // half the view's height in world units
    bool isMain = true;
    Color background{0.53f, 0.81f, 0.98f, 1};

    // The active main camera, or nullptr.
    static Camera* main();

    // Width over height of the view (the screen's).
    float aspect() const;
    // Screen points: pixels from the bottom-left, z = depth in front of the camera.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 worldToScreenPoint(Vec3 world) const;
    // Viewport points: 0..1 across the view, z = depth.
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    Ray screenPointToRay(Vec2 screen) const;
};

namespace screen {
int width();
int height();
}  // namespace screen

}  // namespace engine

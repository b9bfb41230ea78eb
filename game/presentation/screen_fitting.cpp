// SPDX-License-Identifier: MIT
#include "game/presentation/screen_fitting.h"

#include "engine/error.h"
#include "engine/object.h"
#include "engine/sprite.h"
#include "game/presentation/screen_measures.h"

namespace game {

namespace {

// The scene's main camera, or an empty handle: a scene without one fails only at the step
// that needs the camera, after the ratio has been taken.
engine::Handle<engine::Camera> mainCamera() {
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->handle<engine::Camera>() : engine::Handle<engine::Camera>{};
}

engine::Camera& need(const engine::Handle<engine::Camera>& cam) {
    if (!cam) throw engine::EngineError("screen fitting needs a main camera in the scene");
    return *cam;
}

// The screen ratio, computed by the first component of the run that needs it.
float screenAspect() {
    if (ScreenMeasures::aspect == 0)
        ScreenMeasures::aspect =
            static_cast<float>(engine::screen::width()) / static_cast<float>(engine::screen::height());
    return ScreenMeasures::aspect;
}

// Scales the object so its sprite covers the view: 2h * aspect across, 2h up.
bool fill(engine::GameObject& object, const engine::Handle<engine::Camera>& cam, float a) {
    auto* renderer = object.getComponent<engine::SpriteRenderer>();
    if (!renderer) return false;
    float h = need(cam).orthographicSize;
    engine::Vec2 size = renderer->sprite.size();
    object.setLocalScale({((h + h) * a) / size.x, (h + h) / size.y, 1});
    return true;
}

}  // namespace

void CameraResize::awake() {
    cam = mainCamera();
    aspect = screenAspect();
    if (aspect <= 1.6f) {
        engine::Camera& c = need(cam);
        c.orthographicSize = c.orthographicSize * ((aspect * -0.749f) + 2.298f);
    }
    Resize();
}

void CameraResize::Resize() {
    if (!fill(*background, cam, aspect)) return;
    if (ScreenMeasures::leftX == 0) {
        engine::Camera& main = need(mainCamera());
        ScreenMeasures::leftX = 2.0f - (main.orthographicSize * main.aspect());
    }
}

void BackgroundResize::awake() {
    cam = mainCamera();
    aspect = screenAspect();
    Resize();
}

void BackgroundResize::Resize() { fill(gameObject(), cam, aspect); }

}  // namespace game

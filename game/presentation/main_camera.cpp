// SPDX-License-Identifier: MIT
#include "game/presentation/main_camera.h"

#include "engine/error.h"

namespace game {

// Turns a missing main camera into an engine error, so callers get a reference without a null
// check.
engine::Camera& mainCamera() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) throw engine::EngineError("this scene has no main camera (\"Main Camera\"), which it needs here");
    return *cam;
}

}  // namespace game

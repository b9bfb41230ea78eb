// SPDX-License-Identifier: MIT
#pragma once
// The scene's main camera, for the components that place things in view or read the pointer
// through it.
#include "engine/camera.h"

namespace game {

// The main camera; a scene without one is an engine error (one message for every caller).
engine::Camera& mainCamera();

}  // namespace game

// SPDX-License-Identifier: MIT
#pragma once
// Fits the view to the screen once, when the components are created: the screen ratio and
// the left edge are computed once per run into ScreenMeasures and kept for every later scene.
#include "engine/camera.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace game {

// Makes the main camera's view taller on screens of ratio 1.6 or less, stretches the
// background's sprite over the view and computes ScreenMeasures::leftX.
class CameraResize : public engine::Behaviour<CameraResize> {
public:
    engine::ObjectHandle background;  // required; set by the scene

    void awake() override;

private:
    void Resize();

    float aspect = 0;
    engine::Handle<engine::Camera> cam;
};

// Stretches the sprite of its own object over the main camera's view, as it is when the
// component is created.
class BackgroundResize : public engine::Behaviour<BackgroundResize> {
public:
    void awake() override;

private:
    void Resize();

    engine::Handle<engine::Camera> cam;
    float aspect = 0;
};

}  // namespace game

// SPDX-License-Identifier: MIT
#pragma once
// A fruit of the pop scene: it falls at a steady speed and is gone once it reaches the
// rising objects' height near the bottom of the view; tapped, it stops, splashes into the
// drawing that matches its sprite and fades away.
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics.h"
#include "engine/routine.h"
#include "engine/sprite.h"

namespace game {

class Fall : public engine::Behaviour<Fall> {
public:
    // Entry n - 1 belongs to the fruit sprite named n ("1", "2", ...).
    std::vector<engine::Sprite> splashSprites;
    // The fruit's sprite renderer. A copy takes the renderer of its own object when it is
    // made (a handle copied from the template would still name the template's).
    engine::Handle<engine::SpriteRenderer> spriteRenderer;

    void awake() override;
    void start() override;
    void update() override;

    // The fruit was tapped: collider off, stopped, a quick grow, the splash drawing, then
    // the fade out.
    void SplashMe();

private:
    engine::Routine FadeOut();

    engine::Handle<engine::PolygonCollider2D> polygonCollider2D;
    // The main camera as the fruit starts, so the frame's height test needs no search.
    engine::Handle<engine::Camera> camera;
};

namespace fall {
constexpr float kSpeed = 1.5f * 2;    // world units per second, downward
constexpr int kSplashOrder = 3;       // a splash is drawn over the fruit still falling
constexpr double kGrowSeconds = 0.2;
constexpr double kFadeDelay = 1.0;
constexpr double kFadeStepSeconds = 0.15;
constexpr float kFadeStep = 0.05f;

// The splash entry of a fruit sprite: n - 1 for a sprite whose file is named by the decimal
// number n ("pop/fruit/3" gives 2), or -1 when the name is not a number or has no entry.
int splashIndex(const std::string& spriteName, size_t splashCount);
}  // namespace fall

}  // namespace game

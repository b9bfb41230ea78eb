#include "game/puzzle/celebration.h"

#include <cmath>

#include "engine/app.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace game {

void Celebration::start() {
    restScale = gameObject().localScale().x;
    engine::TweenOptions grow;
    grow.duration = growSeconds;
    grow.ease = engine::Ease::ElasticOut;
    engine::tween::scaleFrom(object(), {0, 0, 0}, grow);
}

void Celebration::update() {
    shownFor += engine::deltaTime();
    constexpr double twoPi = 2 * 3.14159265358979323846;
    float sway = swayDegrees * static_cast<float>(std::sin(twoPi * shownFor / swaySeconds));
    gameObject().setLocalEulerAngles({0, 0, sway});
    // The breathing waits for the grow to end: setting the scale would stop it.
    if (shownFor < growSeconds) return;
    float s = restScale * (1 + breathe * static_cast<float>(std::sin(twoPi * (shownFor - growSeconds) / breatheSeconds)));
    gameObject().setLocalScale({s, s, s});
}

}  // namespace game

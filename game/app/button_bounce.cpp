// SPDX-License-Identifier: MIT
#include "game/app/button_bounce.h"

#include "engine/object.h"
#include "engine/tween.h"
#include "engine/ui.h"

namespace game {

void ButtonBounce::start() { rest = gameObject().localScale(); }

void ButtonBounce::update() {
    const auto* button = gameObject().getComponent<engine::Button>();
    bool now = button && button->pressed();
    if (now == held) return;
    held = now;
    engine::TweenOptions o;
    o.firstStepNow = true;  // the squash shows in the frame that read the press
    if (held) {
        o.duration = squashSeconds;
        o.ease = engine::Ease::CubicOut;
        engine::tween::scaleTo(object(), {rest.x * squash.x, rest.y * squash.y, rest.z}, o);
    } else {
        o.duration = bounceSeconds;
        o.ease = engine::Ease::ElasticOut;
        engine::tween::scaleTo(object(), rest, o);
    }
}

}  // namespace game

// SPDX-License-Identifier: MIT
#include "game/app/button_bounce.h"

#include <cmath>
#include <optional>

#include "engine/app.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "engine/ui.h"

namespace game {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

void ButtonBounce::start() {
    ownTarget = {-1, -1, -1};  // no tween of ours yet
    if (const auto* button = gameObject().getComponent<engine::Button>()) seenPresses = button->presses();
    followScene();
}

void ButtonBounce::followScene() {
    std::optional<engine::Vec3> end = engine::tween::endValue(object(), engine::TransformProperty::Scale);
    if (end) {
        if (*end != ownTarget) rest = *end;  // the scene's grow-in or shrink: where it ends
        return;
    }
    // The pulse writes the scale itself; otherwise a still button rests where it stands.
    if (!pulse) rest = gameObject().localScale();
}

void ButtonBounce::startPulse(int swells) {
    if (held) return;
    pulse = true;
    pulseStartedAt = engine::timeNow();
    pulseEndsAt = swells > 0 ? pulseStartedAt + swells * pulseSeconds : 0;
}

void ButtonBounce::update() {
    const auto* button = gameObject().getComponent<engine::Button>();
    const bool down = button && button->pressed();
    // Presses are counted as they land, so a tap whose press and release came in one frame
    // squashes the button in the frame that read it, like a press that is held.
    if (button && button->presses() != seenPresses) {
        seenPresses = button->presses();
        squashDown();
        tapOnly = !down;
        return;
    }
    if (held) {
        // A tap that was over before its frame began is let go once the squash is down.
        if (down || (tapOnly && engine::timeNow() < squashedAt + squashSeconds)) return;
        springBack();
        return;
    }
    followScene();
    if (pulse && pulseEndsAt > 0 && engine::timeNow() >= pulseEndsAt) {
        pulse = false;
        gameObject().setLocalScale(rest);
    }
    if (pulse && !engine::tween::isTweening(object(), engine::TransformProperty::Scale)) {
        double phase = std::fmod(engine::timeNow() - pulseStartedAt, pulseSeconds) / pulseSeconds;
        float swell = 1 + pulseAmount * static_cast<float>(0.5 - 0.5 * std::cos(2 * kPi * phase));
        gameObject().setLocalScale({rest.x * swell, rest.y * swell, rest.z});
    }
}

void ButtonBounce::squashDown() {
    // The press finds the rest as the scene has it at that moment.
    if (!held) followScene();
    held = true;
    pulse = false;
    squashedAt = engine::timeNow();
    engine::TweenOptions o;
    o.firstStepNow = true;  // the squash shows in the frame that read the press
    o.duration = squashSeconds;
    o.ease = engine::Ease::CubicOut;
    ownTarget = {rest.x * squash.x, rest.y * squash.y, rest.z};
    engine::tween::scaleTo(object(), ownTarget, o);
}

void ButtonBounce::springBack() {
    held = false;
    tapOnly = false;
    engine::TweenOptions o;
    o.firstStepNow = true;
    o.duration = bounceSeconds;
    o.ease = engine::Ease::ElasticOut;
    // A tween the scene started while the finger was down (a click that grows the button
    // in again) says where it rests now.
    if (std::optional<engine::Vec3> end = engine::tween::endValue(object(), engine::TransformProperty::Scale);
        end && *end != ownTarget)
        rest = *end;
    ownTarget = rest;
    engine::tween::scaleTo(object(), ownTarget, o);
}

}  // namespace game

// SPDX-License-Identifier: MIT
// Tweens of position, scale and rotation, and the easing curves they use.
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame_clock.h"
#include "systems.h"
#include "tween_system.h"
#include "engine/app.h"
#include "engine/random.h"
#include "transform_access.h"

namespace engine {

float ease(Ease curve, float t) {
    // Every curve is exactly 0 and 1 at its ends; NaN counts as the start.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    const double x = t;
    constexpr double pi = 3.14159265358979323846;
    switch (curve) {
    case Ease::ExpoOut:
        return static_cast<float>(1 - std::pow(2.0, -10 * x));
    case Ease::ElasticOut:
        // Period 0.3, amplitude 1.
        return static_cast<float>(std::pow(2.0, -10 * x) * std::sin((10 * x - 0.75) * (2 * pi / 3)) + 1);
    case Ease::ElasticInOut: {
        // The in-out form stretches the period by 1.5 (0.45 over the whole curve).
        const double w = (20 * x - 11.125) * (2 * pi / 4.5);
        if (x < 0.5) return static_cast<float>(-std::pow(2.0, 20 * x - 10) * std::sin(w) / 2);
        return static_cast<float>(std::pow(2.0, -20 * x + 10) * std::sin(w) / 2 + 1);
    }
    case Ease::CubicOut: {
        const double u = 1 - x;
        return static_cast<float>(1 - u * u * u);
    }
    case Ease::Spring: {
        // Overshoots the end, swings back and settles on it.
        const double u = 1 - x;
        return static_cast<float>((std::sin(x * pi * (0.2 + 2.5 * x * x * x)) * std::pow(u, 2.2) + x) * (1 + 1.2 * u));
    }
    case Ease::Linear:
        return t;
    }
    return t;
}

namespace detail {

namespace {
constexpr double kEpsilon = 1e-9;  // absorbs the rounding of summed frame steps
}  // namespace

namespace {

Vec3 readValue(const GameObject& o, TransformProperty property, bool world) {
    switch (property) {
    case TransformProperty::Position: return world ? o.position() : o.localPosition();
    case TransformProperty::Rotation: return world ? o.eulerAngles() : o.localEulerAngles();
    case TransformProperty::Scale: return o.localScale();
    }
    return {};
}

// Writes past the public setters, which would stop the very tween that is writing.
void writeValue(GameObject& o, TransformProperty property, bool world, Vec3 v) {
    GameObject* parent = world ? o.parent().get() : nullptr;
    Vec3 position = o.localPosition(), euler = o.localEulerAngles(), scale = o.localScale();
    switch (property) {
    case TransformProperty::Position: position = parent ? parent->inverseTransformPoint(v) : v; break;
    case TransformProperty::Rotation: euler = parent ? v - parent->eulerAngles() : v; break;
    case TransformProperty::Scale: scale = v; break;
    }
    setTransformRaw(o, position, euler, scale);
}

Vec3 lerp(Vec3 a, Vec3 b, float s) { return a + (b - a) * s; }

void startTween(ObjectHandle object, TransformProperty property, bool from, bool shake, Vec3 value,
                TweenOptions options) {
    GameObject& o = *object;  // an empty handle throws here, naming what went wrong
    TweenSystem& system = tweens();
    stopTween(object, property);
    Tween t;
    t.object = object;
    t.property = property;
    t.shake = shake;
    t.world = property != TransformProperty::Scale && options.world;
    t.curve = options.ease;
    t.end = value;
    t.duration = std::max(0.0, options.duration);
    t.delay = std::max(0.0, options.delay);
    t.startFrame = options.firstStepNow ? clock().frame - 1 : clock().frame;
    t.onComplete = std::move(options.onComplete);
    if (from) {
        t.start = value;
        t.end = readValue(o, property, t.world);
        t.hasStart = true;
        writeValue(o, property, t.world, value);
    }
    system.live[keyOf(object, property)] = system.tweens.size();
    system.tweens.push_back(std::move(t));
}

// The name is a copy: the callback may remove or rename the object.
void runOnComplete(std::string objectName, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        logError(objectName + ": tween onComplete: " + e.what());
    } catch (...) {
        logError(objectName + ": tween onComplete: unknown error");
    }
}

}  // namespace

bool tweensRunning() {
    const TweenSystem& system = tweens();
    return std::any_of(system.tweens.begin(), system.tweens.end(), [](const Tween& t) { return !t.dead; });
}

void stepTweens(double dt) {
    TweenSystem& system = tweens();
    const long long frame = clock().frame;
    // Tweens started during this step (from an onComplete) begin next frame.
    const size_t count = system.tweens.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = system.tweens[i];
        if (t.dead || t.startFrame >= frame) continue;
        GameObject* o = t.object.get();
        if (!o) {
            t.dead = true;  // the object is gone, and its tweens with it
            continue;
        }
        t.elapsed += dt;
        const double active = t.elapsed - t.delay;
        if (active < -kEpsilon) continue;  // waiting out the delay
        if (!t.hasStart) {
            t.start = readValue(*o, t.property, t.world);
            t.hasStart = true;
        }
        if (active >= t.duration - kEpsilon) {
            writeValue(*o, t.property, t.world, t.shake ? t.start : t.end);
            t.dead = true;
            // Moved out first: the callback may start tweens, which can move the list.
            std::function<void()> done = std::move(t.onComplete);
            if (done) runOnComplete(o->name(), done);
            continue;
        }
        // The very step the delay ends on is the tween's start: nothing has moved yet (a
        // shake would otherwise jolt at full strength one frame early).
        if (active <= kEpsilon) continue;
        const float u = static_cast<float>(active / t.duration);  // duration > 0 here
        if (t.shake) {
            const float decay = 1 - u;
            const Vec3 offset{random::range(-1.0f, 1.0f) * t.end.x * decay, random::range(-1.0f, 1.0f) * t.end.y * decay,
                              random::range(-1.0f, 1.0f) * t.end.z * decay};
            writeValue(*o, t.property, t.world, t.start + offset);
        } else {
            writeValue(*o, t.property, t.world, lerp(t.start, t.end, ease(t.curve, u)));
        }
    }
    if (std::erase_if(system.tweens, [](const Tween& t) { return t.dead; }) > 0) system.reindex();
}

void stopTween(ObjectHandle object, TransformProperty property) {
    tweens().kill(keyOf(object, property));
}

}  // namespace detail

namespace tween {

void moveTo(ObjectHandle object, Vec3 target, TweenOptions options) {
    detail::startTween(object, TransformProperty::Position, false, false, target, std::move(options));
}
void moveFrom(ObjectHandle object, Vec3 start, TweenOptions options) {
    detail::startTween(object, TransformProperty::Position, true, false, start, std::move(options));
}
void scaleTo(ObjectHandle object, Vec3 target, TweenOptions options) {
    detail::startTween(object, TransformProperty::Scale, false, false, target, std::move(options));
}
void scaleFrom(ObjectHandle object, Vec3 start, TweenOptions options) {
    detail::startTween(object, TransformProperty::Scale, true, false, start, std::move(options));
}
void rotateTo(ObjectHandle object, Vec3 eulerTarget, TweenOptions options) {
    detail::startTween(object, TransformProperty::Rotation, false, false, eulerTarget, std::move(options));
}
void rotateFrom(ObjectHandle object, Vec3 eulerStart, TweenOptions options) {
    detail::startTween(object, TransformProperty::Rotation, true, false, eulerStart, std::move(options));
}
void shakePosition(ObjectHandle object, Vec3 amount, TweenOptions options) {
    detail::startTween(object, TransformProperty::Position, false, true, amount, std::move(options));
}

void stopAll(ObjectHandle object) {
    detail::TweenSystem& system = detail::tweens();
    for (TransformProperty p : {TransformProperty::Position, TransformProperty::Rotation, TransformProperty::Scale})
        system.kill(detail::keyOf(object, p));
}

bool isTweening(ObjectHandle object) {
    if (!object.valid()) return false;
    const auto& list = detail::tweens().tweens;
    return std::any_of(list.begin(), list.end(), [&](const detail::Tween& t) { return !t.dead && t.object == object; });
}

bool isTweening(ObjectHandle object, TransformProperty property) {
    if (!object.valid()) return false;
    const detail::TweenSystem& system = detail::tweens();
    auto it = system.live.find(detail::keyOf(object, property));
    return it != system.live.end() && !system.tweens[it->second].dead;
}

std::optional<Vec3> endValue(ObjectHandle object, TransformProperty property) {
    if (!object.valid()) return std::nullopt;
    const detail::TweenSystem& system = detail::tweens();
    auto it = system.live.find(detail::keyOf(object, property));
    if (it == system.live.end()) return std::nullopt;
    const detail::Tween& t = system.tweens[it->second];
    if (t.dead) return std::nullopt;
    if (!t.shake) return t.end;
    if (t.hasStart) return t.start;
    return std::nullopt;
}

}  // namespace tween

}  // namespace engine

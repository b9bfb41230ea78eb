// SPDX-License-Identifier: MIT
#pragma once
// Tweens of an object's position, scale and rotation. A tween belongs to its object and
// dies with it. A new tween of a property replaces the running tween of that property on
// that object, and setting the property directly stops it.
//
// Tweens advance once per frame, after routines. A tween started in frame N counts time
// from frame N + 1, like a routine's wait, and ends exactly on its end value at the first
// frame where delay + duration have passed; onComplete runs after that last write. An
// inactive object's tweens keep running: only the object's removal ends them.
#include <functional>
#include <optional>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

enum class Ease { ExpoOut, ElasticOut, ElasticInOut, CubicOut, Spring, Linear };

// The easing curve at normalised time t (clamped to 0..1): 0 at t = 0, 1 at t = 1.
float ease(Ease curve, float t);

struct TweenOptions {
    double duration = 1;
    Ease ease = Ease::ExpoOut;  // the default of every tween that names none
    double delay = 0;
    bool world = true;          // position and rotation in world space (else local)
    // A tween takes its first step in the frame after the one that starts it. An answer to
    // a press sets this, so that it shows in the frame that read the press: its first step
    // comes in the frame that starts it (when started before that frame's tween step), and
    // its end one frame sooner.
    bool firstStepNow = false;
    std::function<void()> onComplete;
};

namespace tween {
// "To": from the value the property has when the delay ends to the target. "From": the
// property jumps to the start value at once and tweens back to the value it had.
// Rotations interpolate each Euler angle on its own, with no wrap to the shorter way.
// Scale is always local. An empty handle is an engine error.
void moveTo(ObjectHandle object, Vec3 target, TweenOptions options);
void moveFrom(ObjectHandle object, Vec3 start, TweenOptions options);
void scaleTo(ObjectHandle object, Vec3 target, TweenOptions options);
void scaleFrom(ObjectHandle object, Vec3 start, TweenOptions options);
void rotateTo(ObjectHandle object, Vec3 eulerTarget, TweenOptions options);
void rotateFrom(ObjectHandle object, Vec3 eulerStart, TweenOptions options);
// Shakes the position around where it is (when the delay ends) by random offsets of up to
// amount on each axis, drawn from the shared generator. The offsets shrink linearly to
// nothing (the easing is not used) and the last step puts the object back at rest.
void shakePosition(ObjectHandle object, Vec3 amount, TweenOptions options);
// Stops every tween of the object, leaving each property where it is.
void stopAll(ObjectHandle object);
// A tween is running (or waiting out its delay) on the object, or on that property of it.
bool isTweening(ObjectHandle object);
bool isTweening(ObjectHandle object, TransformProperty property);
// The value the running tween of that property will end on (world or local as the tween
// runs; scale is local; a shake ends where it started), or none when none runs. A shake still
// waiting out its delay ends where the object is then, which is not known yet: none.
std::optional<Vec3> endValue(ObjectHandle object, TransformProperty property);
}  // namespace tween

}  // namespace engine

// SPDX-License-Identifier: MIT
#include "game/presentation/wiggle.h"

#include "engine/object.h"
#include "engine/tween.h"

namespace game {

void wiggle(engine::ObjectHandle object, float degrees) {
    engine::Vec3 rest = object->localEulerAngles();
    engine::TweenOptions o;
    o.duration = kWiggleSeconds;
    o.ease = engine::Ease::ElasticOut;
    o.world = false;
    // From a turn to one side back to rest: the elastic curve swings past it and settles.
    engine::tween::rotateFrom(object, {rest.x, rest.y, rest.z + degrees}, o);
}

}  // namespace game

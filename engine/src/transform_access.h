// SPDX-License-Identifier: MIT
#pragma once
// A raw write of an object's local transform. The public setters stop the running tween of
// the property they set; the tween system's own steps write through this instead.
#include "engine/math.h"

namespace engine {
class GameObject;
}

namespace engine::detail {
void setTransformRaw(GameObject& object, Vec3 localPosition, Vec3 localEuler, Vec3 localScale);
}  // namespace engine::detail

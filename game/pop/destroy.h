// SPDX-License-Identifier: MIT
#pragma once
// An object that floats up from where it starts (a balloon of the pop scene), pulled a little
// further upward as it goes. It never removes itself.
#include "engine/component.h"

namespace game {

class Destroy : public engine::Behaviour<Destroy> {
public:
    void start() override;
};

namespace floating {
constexpr float kSpeed = 3;               // world units per second, upward
constexpr float kGravityScale = -0.025f;  // a slight upward pull
}  // namespace floating

}  // namespace game

// SPDX-License-Identifier: MIT
#pragma once
// A rocket of the pop scene: it rises slowly with its flame held still; a tap (handled by the
// spawner) lights the flame and sends it up fast.
#include "engine/component.h"

namespace game {

class Rocket : public engine::Behaviour<Rocket> {
public:
    void awake() override;
    void start() override;
};

namespace rocket {
constexpr float kSpeed = 1.5f * 2;  // world units per second, upward
}  // namespace rocket

}  // namespace game

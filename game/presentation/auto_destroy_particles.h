// SPDX-License-Identifier: MIT
#pragma once
// Removes a one-shot particle effect once it has played: a burst of sparkles made by a snap
// or a tap goes away by itself, since nothing else removes it. A looping effect stays.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/particles.h"

namespace game {

class AutoDestroyParticles : public engine::Behaviour<AutoDestroyParticles> {
public:
    void start() override;

private:
    engine::Handle<engine::ParticleSystem> thisParticleSystem;
};

}  // namespace game

// SPDX-License-Identifier: MIT
#include "game/presentation/auto_destroy_particles.h"

#include "engine/object.h"
#include "engine/world.h"

namespace game {

// Schedules the whole object's removal after its particle system's duration, counted from start; a
// looping system is left alone.
void AutoDestroyParticles::start() {
    thisParticleSystem = gameObject().require<engine::ParticleSystem>().handle<engine::ParticleSystem>();
    if (thisParticleSystem->loop) return;
    engine::destroy(object(), thisParticleSystem->duration);
}

}  // namespace game

// SPDX-License-Identifier: MIT
#include "game/pop/rocket.h"

#include "engine/object.h"
#include "engine/particles.h"
#include "engine/physics.h"

namespace game {

// Keeps the animator off from awake and sets the body climbing at 3 units per second at start.
void Rocket::awake() { gameObject().require<engine::Animator>().setEnabled(false); }

void Rocket::start() { gameObject().require<engine::Rigidbody2D>().velocity = {0, rocket::kSpeed}; }

}  // namespace game

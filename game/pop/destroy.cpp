// SPDX-License-Identifier: MIT
#include "game/pop/destroy.h"

#include "engine/object.h"
#include "engine/physics.h"

namespace game {

// Launches the body upward once; its negative gravity scale then keeps adding upward speed without
// an update.
void Destroy::start() {
    auto& body = gameObject().require<engine::Rigidbody2D>();
    body.velocity = {0, floating::kSpeed};
    body.gravityScale = floating::kGravityScale;
}

}  // namespace game

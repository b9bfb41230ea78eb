// SPDX-License-Identifier: MIT
#include "game/app/settle.h"

#include <optional>

#include "engine/app.h"
#include "engine/scene.h"

namespace game {

bool settlingAfterLoad() {
    std::optional<double> tapped = engine::activeSceneTappedAt();
    return tapped && engine::timeNow() - *tapped < kSettleSeconds;
}

}  // namespace game

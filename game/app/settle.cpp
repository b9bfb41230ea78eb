// SPDX-License-Identifier: MIT
#include "game/app/settle.h"

#include <optional>

#include "engine/app.h"
#include "engine/scene.h"
#include "game/ads/house_ads.h"

namespace game {

// The house ads' close and skip wait as long after a scene-loading tap as the game's buttons.
static_assert(ads::HouseAds::kIgnoreAfterLoadTap == kSettleSeconds);

bool settlingAfterLoad() {
    std::optional<double> tapped = engine::activeSceneTappedAt();
    return tapped && engine::timeNow() - *tapped < kSettleSeconds;
}

}  // namespace game

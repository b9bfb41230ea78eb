// SPDX-License-Identifier: MIT
#include "game/app/frame.h"

#include "engine/error.h"
#include "engine/ignore_failure.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "game/ads/display_ads.h"

namespace game {

// Gives games the shared number bank, the ad count and the scene reload. The bank is looked up by
// name at each call, so no handle is kept here between scenes, and a missing bank throws.
engine::ObjectHandle numberBankObject() {
    engine::ObjectHandle bank = engine::find("NumbersObject");
    if (!bank) throw engine::EngineError("no number bank \"NumbersObject\": the start-up scenes make it");
    return bank;
}

Numbers& numberBank() { return numberBankObject()->require<Numbers>(); }

void countPlayForAds() {
    if (!DisplayAds::instance) return;
    engine::ignoreFailure("counting a play for the ads", [] { DisplayAds::DisplayInterstitial(2); });
}

void reloadGame() { engine::loadScene(engine::activeSceneIndex()); }

}  // namespace game

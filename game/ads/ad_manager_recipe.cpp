// SPDX-License-Identifier: MIT
#include "game/ads/ad_manager_recipe.h"

#include "engine/world.h"
#include "game/ads/display_ads.h"
#include "game/ads/house_ads.h"

namespace game {

namespace {
// The run's choice from the command line; reset with the other statics.
AdMode runAdMode = AdMode::House;
}  // namespace

std::optional<AdMode> parseAdMode(const std::string& text) {
    if (text == "house") return AdMode::House;
    if (text == "nofill") return AdMode::NoFill;
    if (text == "off") return AdMode::Off;
    return std::nullopt;
}

void setAdMode(AdMode mode) { runAdMode = mode; }
AdMode adMode() { return runAdMode; }

void addAdManager() {
    // The mode is read at this moment, so a later setAdMode() does not affect a manager already
    // made.
    switch (runAdMode) {
    case AdMode::House: addAdManager(ads::makeHouseAds(true)); break;
    case AdMode::NoFill: addAdManager(ads::makeHouseAds(false)); break;
    case AdMode::Off: break;
    }
}

void addAdManager(std::shared_ptr<ads::AdSdks> sdks) {
    engine::ObjectHandle o = engine::createObject("AdManager");
    // Both components share the same SDKs, so the pointer is copied here and moved only on its
    // last use below.
    o->addComponent<DisplayAds>().sdks = sdks;
    o->addComponent<AdSdkPump>().sdks = std::move(sdks);
}

void resetAdStatics() {
    DisplayAds::resetStatics();
    // Without this, a second run in the same process would inherit the ad mode of the first.
    runAdMode = AdMode::House;
}

}  // namespace game

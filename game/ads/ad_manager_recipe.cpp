// SPDX-License-Identifier: MIT
#include "game/ads/ad_manager_recipe.h"

#include "engine/ignore_failure.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "game/ads/display_ads.h"
#include "game/ads/house_ads.h"

namespace game {

namespace {
// The run's choice from the command line, if any; reset with the other statics.
std::optional<AdMode> runAdMode;

constexpr const char* kAdsKey = "ads";

// The ad manager goes with its banner and interstitial; the SDKs are told, so nothing they
// hold comes on screen later.
void removeAdManager() {
    if (DisplayAds::instance) {
        engine::ignoreFailure("removing the ads", [] {
            if (DisplayAds::bannerView) DisplayAds::bannerView->destroy();
            if (DisplayAds::interstitial) DisplayAds::interstitial->destroy();
        });
        engine::destroy(DisplayAds::instance->object());
    }
    DisplayAds::resetStatics();
}
}  // namespace

std::optional<AdMode> parseAdMode(const std::string& text) {
    if (text == "house") return AdMode::House;
    if (text == "nofill") return AdMode::NoFill;
    if (text == "off") return AdMode::Off;
    return std::nullopt;
}

void setAdMode(AdMode mode) { runAdMode = mode; }
AdMode adMode() { return runAdMode.value_or(AdMode::House); }

bool adsSwitchedOn() { return engine::prefs::getString(kAdsKey, "on") != "off"; }

void switchAds(bool on) {
    engine::prefs::setString(kAdsKey, on ? "on" : "off");
    // The grown-up's latest word wins over a command line that said the opposite.
    if (runAdMode && (*runAdMode == AdMode::Off) == on) runAdMode.reset();
    if (!on) removeAdManager();
    else if (!DisplayAds::instance) addAdManager();
}

void addAdManager() {
    if (!runAdMode && !adsSwitchedOn()) return;
    switch (adMode()) {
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
    runAdMode.reset();
}

}  // namespace game

// SPDX-License-Identifier: MIT
#pragma once
// The ad manager's object, for the start-up scene that stands beside the number bank, and
// the run's choice of ad SDK (the command line's --ads).
#include <memory>
#include <optional>
#include <string>

#include "game/ads/ad_sdk.h"

namespace game {

enum class AdMode {
    House,   // house ads fill every load (the default)
    NoFill,  // house ads, every load failing with a no-fill message
    Off,     // no ad manager
};

// "house", "nofill" or "off"; nullopt for anything else.
std::optional<AdMode> parseAdMode(const std::string& text);

// The SDK the run's ad manager is made with; set before the run starts.
void setAdMode(AdMode mode);
AdMode adMode();

// Makes the ad manager object "AdManager" in the current scene on the run's SDK; nothing
// when ads are off.
void addAdManager();
// The same on given SDKs (tests use the scripted network).
void addAdManager(std::shared_ptr<ads::AdSdks> sdks);

// Puts the ad manager's statics and the run's ad mode back to their values at process start.
void resetAdStatics();

}  // namespace game

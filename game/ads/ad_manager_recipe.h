// SPDX-License-Identifier: MIT
#pragma once
// The ad manager's object, for the start-up scene that stands beside the number bank; the
// run's choice of ad SDK (the command line's --ads); and the grown-ups' switch behind the
// gate, kept in the preferences as ads=on|off (on when the file has no such line).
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

// The command line's choice, set before the run starts: it holds for the run whatever the
// switch says, until a grown-up flips the switch the other way.
void setAdMode(AdMode mode);
// The SDK the run's ad manager is made with: the command line's choice, else house ads.
AdMode adMode();

// The grown-ups' switch as stored: off only when the preferences say "ads=off".
bool adsSwitchedOn();
// Stores the switch and acts on it at once: off removes the ad manager, its banner and its
// interstitial (no ad shows from the next frame on); on makes an ad manager if there is none.
void switchAds(bool on);

// Makes the ad manager object "AdManager" in the current scene on the run's SDK; nothing
// when ads are off (by the command line, or by the switch when the command line says
// nothing).
void addAdManager();
// The same on given SDKs (tests use the scripted network).
void addAdManager(std::shared_ptr<ads::AdSdks> sdks);

// Puts the ad manager's statics and the run's ad mode back to their values at process start.
void resetAdStatics();

}  // namespace game

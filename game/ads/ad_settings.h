// SPDX-License-Identifier: MIT
#pragma once
// The app's ad account settings, in one place. The values are placeholders in the networks'
// published forms; the real ones belong to the app's ad accounts and replace these in a
// release build.
namespace game::ad_settings {

// Banner/interstitial network: "ca-app-pub-" + 16-digit publisher number + "~" + 10-digit app number.
inline constexpr const char* appId = "ca-app-pub-0000000000000000~0000000000";
// Video network: the 7-digit game id.
inline constexpr const char* VideoAdId = "0000000";
// Ad units: the same prefix and publisher number, "/" and a 10-digit unit number.
inline constexpr const char* adUnitId_AdmobBanner = "ca-app-pub-0000000000000000/0000000001";
inline constexpr const char* adUnitId_AdmobInterstitial = "ca-app-pub-0000000000000000/0000000002";

}  // namespace game::ad_settings

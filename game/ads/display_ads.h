// SPDX-License-Identifier: MIT
#pragma once
// The ad manager: one for the whole run, kept across scene loads. It keeps a banner at the
// bottom of the screen (replaced after every failed load), keeps one interstitial loaded in
// the background, and shows it between games when the pacing allows: the games add to a
// play counter through DisplayInterstitial, and an ad is due from 12 on once 40 s have
// passed since the last one. When no interstitial is loaded, a ready video ad takes its place.
//
// The games count a play through the frame (countPlayForAds in app/frame.h), which tests
// `instance` and calls DisplayInterstitial(2) at the start of each game.
#include <memory>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "game/ads/ad_sdk.h"
#include "game/ads/ad_settings.h"

namespace game {

class DisplayAds : public engine::Behaviour<DisplayAds> {
public:
    // The run's SDKs; the recipe sets them (and puts an AdSdkPump on them beside this).
    std::shared_ptr<ads::AdSdks> sdks;

    static std::shared_ptr<ads::BannerView> bannerView;
    static engine::Handle<DisplayAds> instance;
    static std::shared_ptr<ads::InterstitialAd> interstitial;

    void LoadAdmobBanner();
    // Hide and show also hold for a banner made later (one that replaces a failed load, or
    // the first of a manager made while a dialog is up).
    void HideAdmobBanner();
    void ShowAdmobBanner();

    // Counts a play and shows an ad when one is due.
    static void DisplayInterstitial(int incrementBy);
    void RequestAdmobInterstitial();

    void awake() override;
    void start() override;
    void onDisable() override;

    // Back to the values at process start.
    static void resetStatics();

private:
    std::string appId = ad_settings::appId;
    std::string VideoAdId = ad_settings::VideoAdId;
    std::string adUnitId_AdmobBanner = ad_settings::adUnitId_AdmobBanner;
    bool bannerHidden = false;  // by HideAdmobBanner, until ShowAdmobBanner
    static inline const std::string adUnitId_AdmobInterstitial = ad_settings::adUnitId_AdmobInterstitial;

    static ads::AdSize currentAdsize;
    static std::optional<ads::AdRequest> request;

    // Pacing, shared by both networks.
    static int gamePlayIndex;
    static int interstitialDisplyIndex;
    static double interstitialDisplayInterval;
    static double interstitialDisplayTime;

    // The SDKs, or the engine's error for a scene that gave none.
    ads::AdSdks& sdk() const;
    ads::HandlerKey key(const char* method) const { return {handle(), method}; }

    void AdmobBannerAdFailedToLoad(ads::BannerView& sender, const ads::AdFailedToLoadEventArgs& args);
    engine::Routine InitializeRoutine();
    engine::Routine LoadAnotherAdmobBanner();

    void OnAdmobInterstitialFailedToLoad(ads::InterstitialAd& sender, const ads::AdFailedToLoadEventArgs& args);
    void OnAdmobInterstitialClosed(ads::InterstitialAd& sender, const ads::AdEventArgs& e);
    engine::Routine RequestAnotherAdmobInterstitial(float delay);
    static void LoadVideoInterstitial();
    static void HandleAdResults(ads::ShowResult result);
};

// Hands the registered ad manager's SDK results to the game on the main thread, once a frame.
class AdSdkPump : public engine::Behaviour<AdSdkPump> {
public:
    std::shared_ptr<ads::AdSdks> sdks;
    void update() override;
};

}  // namespace game

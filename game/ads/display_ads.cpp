// SPDX-License-Identifier: MIT
#include "game/ads/display_ads.h"

#include <cctype>

#include "engine/app.h"
#include "engine/error.h"
#include "engine/ignore_failure.h"
#include "engine/world.h"

namespace game {

namespace {
// The game clock is a sum of frame steps: 40 s on the clock may read a hair under 40.
constexpr double kClockEpsilon = 1e-9;
}  // namespace

// start() builds one ad request, initialises both SDKs and starts a routine that loads the banner,
// then the interstitial. Load failures and closes come back through event handlers, which start
// timed routines that lead to the next load. DisplayInterstitial requests nothing itself: it shows
// what is ready once the play count and the clock both allow it. The ad objects, the request and
// the pacing are static, so the static methods share them and they outlast a single component.
std::shared_ptr<ads::BannerView> DisplayAds::bannerView;
engine::Handle<DisplayAds> DisplayAds::instance;
std::shared_ptr<ads::InterstitialAd> DisplayAds::interstitial;
ads::AdSize DisplayAds::currentAdsize = ads::AdSize::smartBanner();
std::optional<ads::AdRequest> DisplayAds::request;
int DisplayAds::gamePlayIndex = 0;
int DisplayAds::interstitialDisplyIndex = 12;
double DisplayAds::interstitialDisplayInterval = 40;
double DisplayAds::interstitialDisplayTime = 0;

// Repeats the initial values of the definitions above, so a change to one set must be made in the
// other.
void DisplayAds::resetStatics() {
    bannerView.reset();
    instance = {};
    interstitial.reset();
    currentAdsize = ads::AdSize::smartBanner();
    request.reset();
    gamePlayIndex = 0;
    interstitialDisplyIndex = 12;
    interstitialDisplayInterval = 40;
    interstitialDisplayTime = 0;
}

// ---- start-up and registration ----

void DisplayAds::awake() {
    if (!instance) {
        // Registered in awake so that start(), which compares itself with instance, can tell the
        // kept manager from a duplicate.
        instance = handle<DisplayAds>();
        engine::dontDestroyOnLoad(object());
    } else if (!(instance == handle<DisplayAds>())) {
        // The run already has its ad manager (its scene loaded again): this one goes.
        engine::destroy(object());
    }
}

void DisplayAds::start() {
    // A second ad manager is on its way out and sets nothing up.
    if (!(instance == handle<DisplayAds>())) return;
    // Must be set before the routine below runs: both load methods call request.value(), which
    // throws on an empty optional.
    request = ads::AdRequest::Builder()
                  .addExtra("is_designed_for_families", "true")
                  .addExtra("max_ad_content_rating", "G")
                  .tagForChildDirectedTreatment(true)
                  .build();
    // Both SDKs hold every operation to the same child-directed settings as the requests.
    sdk().mobileAds().initialize(appId, *request);
    sdk().videoAds().initialize(VideoAdId, false, *request);
    // The interval counts from here as if an ad had just been shown: started at 5 s on the clock,
    // the first ad is due no earlier than 45 s, however many plays are counted.
    interstitialDisplayTime = engine::timeNow();
    currentAdsize = ads::AdSize::smartBanner();
    startRoutine(InitializeRoutine());
}

ads::AdSdks& DisplayAds::sdk() const {
    // start() calls this outside ignoreFailure, so without SDKs it throws there, before the
    // loading routine starts.
    if (!sdks) throw engine::EngineError("DisplayAds on " + gameObject().name() + " has no ad SDKs");
    return *sdks;
}

// Beside the ad manager rather than in it: the SDKs go on reporting (a video's result, a
// banner's load) while the manager is disabled, as a platform SDK does.
void AdSdkPump::update() {
    // Compares the SDK objects themselves: a pump holding a different set from the registered
    // manager's stays idle.
    if (sdks && DisplayAds::instance && DisplayAds::instance->sdks == sdks) sdks->pump();
}

engine::Routine DisplayAds::InitializeRoutine() {
    LoadAdmobBanner();
    co_await engine::wait(5);
    RequestAdmobInterstitial();
}

// ---- banner ----

void DisplayAds::LoadAdmobBanner() {
    engine::ignoreFailure("loading the banner", [&] {
        bannerView = sdk().mobileAds().createBanner(adUnitId_AdmobBanner, currentAdsize, ads::AdPosition::Bottom);
        engine::Handle<DisplayAds> self = handle<DisplayAds>();
        // The handler goes on before loadAd so that no failure is missed, and under a key so that
        // onDisable can take off exactly this one.
        bannerView->onAdFailedToLoad.add(key("AdmobBannerAdFailedToLoad"),
                                         [self](ads::BannerView& sender, const ads::AdFailedToLoadEventArgs& args) {
                                             self->AdmobBannerAdFailedToLoad(sender, args);
                                         });
        bannerView->loadAd(request.value());
        // A hide may have come before this banner existed, or gone to the one it replaces, so the
        // flag is applied to the new object.
        if (bannerHidden) bannerView->hide();
    });
}

void DisplayAds::AdmobBannerAdFailedToLoad(ads::BannerView&, const ads::AdFailedToLoadEventArgs&) {
    currentAdsize = ads::AdSize::smartBanner();
    instance->startRoutine(instance->LoadAnotherAdmobBanner());
}

engine::Routine DisplayAds::LoadAnotherAdmobBanner() {
    // The wait lets the failure callback return before the banner that raised it is destroyed.
    co_await engine::wait(0.5);
    if (bannerView) engine::ignoreFailure("destroying the banner", [&] { bannerView->destroy(); });
    co_await engine::wait(0.5);
    LoadAdmobBanner();
}

void DisplayAds::HideAdmobBanner() {
    // Set before the null check, so that a hide with no banner yet is remembered for the next one.
    bannerHidden = true;
    if (!bannerView) return;
    engine::ignoreFailure("hiding the banner", [&] { bannerView->hide(); });
}

void DisplayAds::ShowAdmobBanner() {
    bannerHidden = false;
    if (!bannerView) return;
    engine::ignoreFailure("showing the banner", [&] { bannerView->show(); });
}

// ---- interstitial and video ----

void DisplayAds::DisplayInterstitial(int incrementBy) {
    // Counted before the checks, so plays add up even when no ad is due or ready.
    gamePlayIndex += incrementBy;
    engine::ignoreFailure("showing an interstitial", [] {
        double now = engine::timeNow();
        // With the last ad at 100 and the clock at 139.9999999999, the difference falls 1e-10
        // short of 40, and the epsilon lets it pass.
        if (now - interstitialDisplayTime + kClockEpsilon < interstitialDisplayInterval) return;
        // Counting by 2 from 0, the fifth call stops here at 10 and the sixth goes on at 12.
        if (gamePlayIndex < interstitialDisplyIndex) return;
        if (!interstitial) throw engine::EngineError("no interstitial");  // its creation failed
        if (interstitial->isLoaded()) {
            // The count and time restart only in a branch that has an ad ready. With neither ready
            // both stay, so the next call tries again at once.
            gamePlayIndex = 0;
            interstitialDisplayTime = now;
            interstitial->show();
        } else if (instance->sdk().videoAds().isReady()) {
            gamePlayIndex = 0;
            interstitialDisplayTime = now;
            LoadVideoInterstitial();
        }
    });
}

void DisplayAds::RequestAdmobInterstitial() {
    engine::ignoreFailure("requesting an interstitial", [&] {
        // Handlers are added only when the object is created; later calls reload the same object
        // without adding them twice, and do nothing if an ad is already loaded.
        if (!interstitial) {
            interstitial = sdk().mobileAds().createInterstitial(adUnitId_AdmobInterstitial);
            engine::Handle<DisplayAds> self = handle<DisplayAds>();
            interstitial->onAdClosed.add(key("OnAdmobInterstitialClosed"),
                                         [self](ads::InterstitialAd& sender, const ads::AdEventArgs& e) {
                                             self->OnAdmobInterstitialClosed(sender, e);
                                         });
            interstitial->onAdFailedToLoad.add(key("OnAdmobInterstitialFailedToLoad"),
                                               [self](ads::InterstitialAd& sender, const ads::AdFailedToLoadEventArgs& args) {
                                                   self->OnAdmobInterstitialFailedToLoad(sender, args);
                                               });
            interstitial->loadAd(request.value());
        } else if (!interstitial->isLoaded()) {
            interstitial->loadAd(request.value());
        }
    });
}

void DisplayAds::OnAdmobInterstitialFailedToLoad(ads::InterstitialAd&, const ads::AdFailedToLoadEventArgs& args) {
    engine::ignoreFailure("scheduling the next interstitial", [&] {
        std::string message = args.message;
        // The cast matters because tolower is undefined for negative char values. Lowercased, "No
        // fill." contains "no fill" and retries after 10 s; other messages wait 30 s.
        for (char& ch : message) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        startRoutine(RequestAnotherAdmobInterstitial(message.find("no fill") != std::string::npos ? 10.0f : 30.0f));
    });
}

void DisplayAds::OnAdmobInterstitialClosed(ads::InterstitialAd&, const ads::AdEventArgs&) {
    startRoutine(RequestAnotherAdmobInterstitial(5));
}

engine::Routine DisplayAds::RequestAnotherAdmobInterstitial(float delay) {
    if (interstitial) engine::ignoreFailure("destroying the interstitial", [&] { interstitial->destroy(); });
    co_await engine::wait(delay);
    RequestAdmobInterstitial();
}

void DisplayAds::LoadVideoInterstitial() {
    ads::VideoAds& video = instance->sdk().videoAds();
    if (!video.isReady()) return;
    video.show("video", ads::ShowOptions{&DisplayAds::HandleAdResults});
}

void DisplayAds::HandleAdResults(ads::ShowResult result) {
    // The result is only logged. DisplayInterstitial restarted the pacing before the video was
    // shown, so a skipped or failed one counts like a finished one.
    switch (result) {
    case ads::ShowResult::Finished: engine::log("Finished"); break;
    case ads::ShowResult::Skipped: engine::log("Skipped"); break;
    case ads::ShowResult::Failed: engine::log("Failed"); break;
    }
}

// ---- disable and removal ----

void DisplayAds::onDisable() {
    engine::ignoreFailure("removing the ad event handlers", [&] {
        // The keys must match those used when adding: the same manager handle and the same method
        // name.
        if (bannerView) bannerView->onAdFailedToLoad.remove(key("AdmobBannerAdFailedToLoad"));
        if (interstitial) {
            interstitial->onAdFailedToLoad.remove(key("OnAdmobInterstitialFailedToLoad"));
            interstitial->onAdClosed.remove(key("OnAdmobInterstitialClosed"));
        }
    });
}

}  // namespace game

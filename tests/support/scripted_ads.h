// SPDX-License-Identifier: MIT
#pragma once
// A network for tests: fill or no fill per kind, any failure message, load latency,
// failures of any SDK operation, results raised from a worker thread if asked, and a record
// of every request. The test plays the user: it closes the interstitial and ends videos.
//
//   auto script = std::make_shared<game::ads::ScriptedAds>();
//   script->interstitial = {false, "Request Error: No fill.", 0.5};
//   game::addAdManager(game::ads::makeSimulatedAds(script));
#include <set>
#include <string>
#include <vector>

#include "game/ads/sim_ads.h"

namespace game::ads {

class ScriptedAds : public SimNetwork {
public:
    struct Fill {
        bool fill = true;
        std::string message = "No fill";  // the failure's message when it does not fill
        double latency = 0.5;             // seconds from load to result (video: to ready)
    };
    struct Request {
        AdKind kind;
        std::string adUnitId;
        AdRequest request;
        double time = 0;
    };

    // Read when a load completes, so a test may change them at any time.
    Fill banner;
    Fill interstitial;
    Fill video{false, "No fill", 0.5};
    // Operations that throw (names in sim_ads.cpp).
    std::set<std::string> failing;
    // Hand results to the queue from a worker thread, as a platform callback does.
    bool resultsFromThread = false;

    std::vector<Request> requests;
    int interstitialsShown = 0;
    std::vector<std::string> videosShown;  // placements

    bool interstitialOnScreen() const { return static_cast<bool>(close_); }
    bool videoPlaying() const { return static_cast<bool>(end_); }
    // The user closes the interstitial on screen; false when none is.
    bool closeInterstitial();
    // The video playing ends with this result; false when none plays.
    bool endVideo(ShowResult result);

    void check(const std::string& operation) override;
    double loadSeconds(AdKind kind) override { return fillOf(kind).latency; }
    std::optional<std::string> loadFailure(AdKind kind) override;
    void received(AdKind kind, const std::string& adUnitId, const AdRequest& request) override;
    void fromPlatform(const std::function<void()>& post) override;
    void showInterstitial(std::function<void()> closed) override;
    void dropInterstitial() override { close_ = nullptr; }
    void showVideo(const std::string& placementId, std::function<void(ShowResult)> ended) override;

private:
    Fill& fillOf(AdKind kind);
    std::function<void()> close_;
    std::function<void(ShowResult)> end_;
};

}  // namespace game::ads

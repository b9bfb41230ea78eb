// SPDX-License-Identifier: MIT
#pragma once
// Ad SDKs that run inside the game: loads take time on the game clock and then fill or
// fail, a banner shows once loaded, an interstitial is one-shot (not loaded again once
// shown), and the video SDK has an ad ready some time after start-up and after each show.
// A network plugs in what differs: fill, timing, failing operations and presentation.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/ads/ad_sdk.h"

namespace game::ads {

class SimNetwork {
public:
    virtual ~SimNetwork() = default;

    // Runs before every SDK operation, named like "banner.load" (see sim_ads.cpp for the
    // list); throws to make the operation fail.
    virtual void check(const std::string& operation) { (void)operation; }
    // Seconds a load of this kind takes (for the video SDK: until an ad is ready).
    virtual double loadSeconds(AdKind kind) = 0;
    // Asked as a load completes: nullopt fills, a message is the failure's.
    virtual std::optional<std::string> loadFailure(AdKind kind) = 0;
    // Every load request, as the network receives it.
    virtual void received(AdKind kind, const std::string& adUnitId, const AdRequest& request) {
        (void)kind, (void)adUnitId, (void)request;
    }
    // Runs post, which hands a result to the game's queue. A real SDK does that from its
    // platform thread; a network may model that.
    virtual void fromPlatform(const std::function<void()>& post) { post(); }

    // Presentation, on the main thread.
    virtual void bannerVisible(int id, AdSize size, AdPosition position, bool visible) {
        (void)id, (void)size, (void)position, (void)visible;
    }
    // Puts the interstitial over the game; the network calls closed() when the user closes it.
    virtual void showInterstitial(std::function<void()> closed) = 0;
    // The interstitial on screen was released: take it away without a close.
    virtual void dropInterstitial() {}
    // Plays a video ad; the network calls ended() with the result.
    virtual void showVideo(const std::string& placementId, std::function<void(ShowResult)> ended) = 0;
    // Once a frame, before the frame's results are handed to the game.
    virtual void advance() {}
};

std::shared_ptr<AdSdks> makeSimulatedAds(std::shared_ptr<SimNetwork> network);

}  // namespace game::ads

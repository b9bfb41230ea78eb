// SPDX-License-Identifier: MIT
#pragma once
// House ads: the network that fills from the game's own content, so the whole ad flow runs
// for real without an ad network. A banner strip at the bottom of the screen in the smart
// banner's height, a full-screen interstitial card that takes every press until its close
// button "AdClose" is tapped (or, after a moment, any part of it), closing by itself after a
// few seconds, and a video card of a few seconds (a kite drifting over hills,
// with the loading screen's progress bar) that "AdSkip" skips. Loads take a short while, as
// over a network. Their art reads as ads: framed cards with an "Ad" mark and nothing that
// looks like one of the game's own buttons or pieces.
//
// Everything it shows sits on one canvas "HouseAds" in front of every other, kept across
// scene loads and made the first time an ad is shown; each card is made as it shows and goes,
// its pictures too, as it closes.
#include <functional>
#include <memory>

#include "engine/handle.h"
#include "game/ads/sim_ads.h"

namespace game::ads {

class HouseAds : public SimNetwork, public std::enable_shared_from_this<HouseAds> {
public:
    // fill false: every load fails with a no-fill message (and no video is ever ready).
    // cardFill false: only the interstitial card never fills (a network out of that format),
    // so every due ad is the video card.
    explicit HouseAds(bool fill = true, bool cardFill = true) : fill_(fill), cardFill_(cardFill) {}

    static constexpr double kBannerLoad = 0.8;
    static constexpr double kInterstitialLoad = 1.5;
    static constexpr double kVideoLoad = 2.0;
    static constexpr double kVideoLength = 5.0;
    static constexpr int kCanvasOrder = 30000;
    // After a card is closed or skipped by a tap, presses stop here this long (up to the
    // frame that ends it): a child's second tap of a double tap reaches nothing under the
    // close button.
    static constexpr double kHoldAfterClose = 0.4;
    // For this long after the tap that loaded the scene (the game's buttons wait as long),
    // the close and skip buttons take a tap without acting: the second tap of a double tap
    // on a button under them, whose first tap brought the ad.
    static constexpr double kIgnoreAfterLoadTap = 0.4;
    // The interstitial card closes by itself after this long, as the video card does at its
    // end: a child who cannot find the cross is never stuck behind it.
    static constexpr double kCardSelfClose = 8.0;
    // From this long after it shows, a tap anywhere on the card closes it as the cross does
    // (it opens nothing and sounds nothing); before, taps on it are only taken.
    static constexpr double kCardTapCloses = 3.0;

    // The smart banner's height in pixels for a screen height in pixels (one pixel per dp).
    static int smartBannerHeight(int screenHeight);

    double loadSeconds(AdKind kind) override;
    std::optional<std::string> loadFailure(AdKind kind) override;
    void bannerVisible(int id, AdSize size, AdPosition position, bool visible) override;
    void showInterstitial(std::function<void()> closed) override;
    void dropInterstitial() override;
    void showVideo(const std::string& placementId, std::function<void(ShowResult)> ended) override;
    void advance() override;

private:
    void ensureUi();
    void makeCard();
    void makeVideo();
    // Destroys a card and lets its pictures go.
    static void drop(engine::ObjectHandle& card);
    void closeTapped();
    void skipTapped();
    void endVideo(ShowResult result);
    void animateVideo(double seconds);
    void holdPresses();

    bool fill_;
    bool cardFill_;
    double cardShownAt_ = 0;
    engine::ObjectHandle root_, banner_, card_, video_, progress_, kite_, cloud_, hold_;
    double holdUntil_ = 0;
    int bannerOnScreen_ = 0;  // id of the banner shown, 0 for none
    AdPosition bannerPosition_ = AdPosition::Bottom;
    std::function<void()> closed_;
    std::function<void(ShowResult)> ended_;
    double videoStart_ = 0;
};

std::shared_ptr<AdSdks> makeHouseAds(bool fill = true, bool cardFill = true);

}  // namespace game::ads

// SPDX-License-Identifier: MIT
#include "game/ads/house_ads.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/app.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace game::ads {

namespace {

// An ad that cannot draw its picture still shows as a coloured card.
engine::Sprite trySprite(const char* path) {
    try {
        return engine::Sprite::load(path);
    } catch (const std::exception&) {
        return {};
    }
}

engine::ObjectHandle child(engine::ObjectHandle parent, const char* name) { return engine::createObject(name, parent); }

// A null sprite gives a plain coloured area. With takesPresses the image catches presses itself;
// art laid over a panel passes false and leaves them to the panel. The reference returned is for
// the caller's layout.
engine::Image& image(engine::ObjectHandle o, const char* sprite, engine::Color color, bool takesPresses) {
    auto& img = o->addComponent<engine::Image>();
    if (sprite) img.sprite = trySprite(sprite);
    img.color = color;
    img.preserveAspect = sprite != nullptr;
    img.raycastTarget = takesPresses;
    return img;
}

// Whether the clock is at t: the wake-up asked for t comes at a sum of frame steps that may
// fall a hair short of it.
bool reached(double t) { return engine::timeNow() + 1e-6 >= t; }

// The second tap of a double tap whose first tap loaded the scene that brought the ad (a
// game's replay or order button under the close): it closes and skips nothing, as the
// game's own buttons ignore it. The child sees the ad, and the next tap closes it.
bool secondTapOfTheLoad() {
    std::optional<double> tapped = engine::activeSceneTappedAt();
    return tapped && engine::timeNow() - *tapped < HouseAds::kIgnoreAfterLoadTap;
}

constexpr engine::Color kBackdrop{0.13f, 0.09f, 0.22f, 0.92f};
constexpr engine::Color kStrip{0.24f, 0.17f, 0.34f, 1};

}  // namespace

// The limits are inclusive: a height of 400 gives 32, 401 to 720 gives 50, and 721 gives 90.
int HouseAds::smartBannerHeight(int screenHeight) {
    if (screenHeight <= 400) return 32;
    if (screenHeight <= 720) return 50;
    return 90;
}

double HouseAds::loadSeconds(AdKind kind) {
    switch (kind) {
    case AdKind::Banner: return kBannerLoad;
    case AdKind::Interstitial: return kInterstitialLoad;
    case AdKind::Video: break;
    }
    return kVideoLoad;
}

std::optional<std::string> HouseAds::loadFailure(AdKind kind) {
    if (fill_ && (cardFill_ || kind != AdKind::Interstitial)) return std::nullopt;
    return std::string("No fill.");
}

void HouseAds::ensureUi() {
    if (root_.valid()) return;
    root_ = engine::createObject("HouseAds");
    auto& canvas = root_->addComponent<engine::Canvas>();
    canvas.sortingOrder = kCanvasOrder;
    engine::dontDestroyOnLoad(root_);

    // First, so behind the ads' own parts and in front of the game: takes the presses of
    // the moment after a close.
    hold_ = child(root_, "AdHold");
    image(hold_, nullptr, engine::Color::clear(), true).stretch();
    hold_->setActive(false);

    banner_ = child(root_, "AdBanner");
    image(banner_, nullptr, kStrip, true);
    image(child(banner_, "AdBannerArt"), "ui/ad_banner", engine::Color::white(), false).stretch();
    banner_->setActive(false);
}

// The cards are made as they show and destroyed as they close, their pictures with them: a
// card of a thousand pixels across is not kept through the game for the next ad.
void HouseAds::makeCard() {
    ensureUi();
    std::weak_ptr<HouseAds> weak = weak_from_this();
    // Full screen and taking presses: nothing under the card gets one while it is up. After a
    // moment a tap anywhere on it is the cross's.
    card_ = child(root_, "AdInterstitial");
    image(card_, nullptr, kBackdrop, true).stretch();
    auto& anywhere = card_->addComponent<engine::Button>();
    anywhere.pressedTint = engine::Color::white();
    anywhere.onClick = [weak] {
        if (auto self = weak.lock(); self && reached(self->cardShownAt_ + kCardTapCloses)) self->closeTapped();
    };
    auto& art = image(child(card_, "AdCard"), "ui/ad_card", engine::Color::white(), false);
    art.anchorMin = {0.06f, 0.06f};
    art.anchorMax = {0.94f, 0.94f};
    art.sizeDelta = {0, 0};
    engine::ObjectHandle close = child(card_, "AdClose");
    auto& closeImage = image(close, "ui/ad_close", engine::Color::white(), true);
    closeImage.setAnchor({1, 1});
    closeImage.pivot = {1, 1};
    closeImage.anchoredPosition = {-24, -24};
    closeImage.sizeDelta = {150, 150};
    close->addComponent<engine::Button>().onClick = [weak] {
        if (auto self = weak.lock(); self && !secondTapOfTheLoad()) self->closeTapped();
    };
}

void HouseAds::makeVideo() {
    ensureUi();
    std::weak_ptr<HouseAds> weak = weak_from_this();
    video_ = child(root_, "AdVideo");
    image(video_, nullptr, {0.05f, 0.05f, 0.08f, 0.96f}, true).stretch();
    auto& frame = image(child(video_, "AdVideoCard"), "ui/ad_video", engine::Color::white(), false);
    frame.anchorMin = {0.1f, 0.16f};
    frame.anchorMax = {0.9f, 0.84f};
    frame.sizeDelta = {0, 0};
    // What moves in the "video": a kite drifting and bobbing over the card's hills, and a
    // cloud passing behind it (advance() moves them). Both under the card, so they keep to it.
    cloud_ = child(frame.object(), "AdVideoCloud");
    auto& cloud = image(cloud_, "bg/cloud_2", engine::Color::white(), false);
    cloud.setAnchor({0.5f, 0.75f});
    cloud.sizeDelta = {170, 118};
    kite_ = child(frame.object(), "AdVideoKite");
    auto& kite = image(kite_, "ui/ad_kite", engine::Color::white(), false);
    kite.setAnchor({0.5f, 0.5f});
    kite.sizeDelta = {96, 200};
    // The progress bar of the loading screen: the same frame, striped fill and star knob.
    auto& track = image(child(video_, "AdVideoTrack"), "ui/loading_bar_bg", engine::Color::white(), false);
    track.anchorMin = {0.2f, 0.07f};
    track.anchorMax = {0.8f, 0.07f};
    track.sizeDelta = {0, 52};
    track.preserveAspect = false;
    progress_ = child(track.object(), "AdVideoProgress");
    auto& bar = progress_->addComponent<engine::Slider>();
    bar.anchorMin = {0, 0.5f};
    bar.anchorMax = {1, 0.5f};
    bar.sizeDelta = {-18, 32};
    bar.backgroundColor = engine::Color::clear();
    bar.fillSprite = trySprite("ui/loading_bar_fill");
    bar.fillColor = engine::Color::white();
    bar.knobSprite = trySprite("ui/loading_knob");
    bar.knobSize = {60, 60};
    bar.raycastTarget = false;
    engine::ObjectHandle skip = child(video_, "AdSkip");
    // The sprite's own size (260 x 100): a wide target for a parent's thumb.
    auto& skipImage = image(skip, "ui/ad_skip", engine::Color::white(), true);
    skipImage.setAnchor({1, 1});
    skipImage.pivot = {1, 1};
    skipImage.anchoredPosition = {-24, -24};
    skipImage.sizeDelta = {260, 100};
    skip->addComponent<engine::Button>().onClick = [weak] {
        if (auto self = weak.lock(); self && !secondTapOfTheLoad()) self->skipTapped();
    };
}

void HouseAds::drop(engine::ObjectHandle& card) {
    if (!card.valid()) return;
    engine::destroy(card);
    card = {};
    engine::unloadUnusedSprites();
}

void HouseAds::holdPresses() {
    if (!hold_.valid()) return;
    holdUntil_ = engine::timeNow() + kHoldAfterClose;
    engine::wakeAt(holdUntil_);
    hold_->setActive(true);
}

void HouseAds::bannerVisible(int id, AdSize, AdPosition position, bool visible) {
    if (!visible) {
        // A hide from a banner that is no longer the one on screen is ignored: if 7 has replaced
        // 4, hiding 4 leaves 7 up. 0 stands for no banner, so it cannot serve as an id.
        if (id != bannerOnScreen_) return;
        bannerOnScreen_ = 0;
        if (banner_.valid()) banner_->setActive(false);
        return;
    }
    ensureUi();
    bannerOnScreen_ = id;
    bannerPosition_ = position;
    banner_->setActive(true);
    // Lays the strip out at once rather than at the next advance().
    advance();
}

void HouseAds::showInterstitial(std::function<void()> closed) {
    if (!card_.valid()) makeCard();
    closed_ = std::move(closed);
    cardShownAt_ = engine::timeNow();
    engine::wakeAt(cardShownAt_ + kCardSelfClose);  // advance() closes it then, on a still screen too
    card_->setActive(true);
}

void HouseAds::dropInterstitial() {
    closed_ = nullptr;
    drop(card_);
}

void HouseAds::closeTapped() {
    if (!card_.valid() || !card_->activeSelf()) return;
    drop(card_);
    holdPresses();
    std::function<void()> closed = std::move(closed_);
    closed_ = nullptr;
    if (closed) closed();
}

void HouseAds::showVideo(const std::string&, std::function<void(ShowResult)> ended) {
    if (!video_.valid()) makeVideo();
    ended_ = std::move(ended);
    videoStart_ = engine::timeNow();
    progress_->require<engine::Slider>().setValue(0);
    animateVideo(0);
    video_->setActive(true);
}

// The kite crosses the card from left to right over the video's length, bobbing and turning
// on the wind; the cloud drifts the other way, slower.
void HouseAds::animateVideo(double seconds) {
    constexpr double kTwoPi = 2 * 3.14159265358979323846;
    // Held at 1 so that a late frame cannot carry the kite past its end: x runs from -300 to 300
    // and is 0 halfway.
    double t = std::min(seconds / kVideoLength, 1.0);
    if (kite_.valid()) {
        auto& kite = kite_->require<engine::Image>();
        // One bob takes 1.6 s. At 0.4 s the sine is 1, which puts the kite at y 70 and turns it by
        // 10 degrees.
        float bob = static_cast<float>(std::sin(kTwoPi * seconds / 1.6));
        kite.anchoredPosition = {static_cast<float>(-300 + 600 * t), 40 + 30 * bob};
        kite_->setLocalEulerAngles({0, 0, 10 * bob});
    }
    // Moves from x 260 to -40, 300 units against the kite's 600 in the same time.
    if (cloud_.valid())
        cloud_->require<engine::Image>().anchoredPosition = {static_cast<float>(260 - 300 * t), 0};
}

void HouseAds::skipTapped() {
    holdPresses();
    endVideo(ShowResult::Skipped);
}

void HouseAds::endVideo(ShowResult result) {
    drop(video_);
    std::function<void(ShowResult)> ended = std::move(ended_);
    ended_ = nullptr;
    if (ended) ended(result);
}

void HouseAds::advance() {
    if (hold_.valid() && hold_->activeSelf() && reached(holdUntil_)) hold_->setActive(false);
    if (closed_ && card_.valid() && card_->activeSelf() && reached(cardShownAt_ + kCardSelfClose)) closeTapped();
    if (ended_ && progress_.valid()) {
        double t = (engine::timeNow() - videoStart_) / kVideoLength;
        progress_->require<engine::Slider>().setValue(static_cast<float>(std::min(t, 1.0)));
        animateVideo(engine::timeNow() - videoStart_);
        if (t >= 1.0) endVideo(ShowResult::Finished);
    }
    // The strip follows the screen: its full width, and the smart banner's height in pixels.
    if (bannerOnScreen_ && banner_.valid()) {
        auto& canvas = root_->require<engine::Canvas>();
        auto& strip = banner_->require<engine::Image>();
        float height = static_cast<float>(smartBannerHeight(engine::screen::height())) / canvas.scaleFactor();
        bool top = bannerPosition_ == AdPosition::Top;
        strip.anchorMin = {0, top ? 1.0f : 0.0f};
        strip.anchorMax = {1, top ? 1.0f : 0.0f};
        strip.pivot = {0.5f, top ? 1.0f : 0.0f};
        strip.anchoredPosition = {0, 0};
        strip.sizeDelta = {0, height};
    }
}

std::shared_ptr<AdSdks> makeHouseAds(bool fill, bool cardFill) {
    return makeSimulatedAds(std::make_shared<HouseAds>(fill, cardFill));
}

}  // namespace game::ads

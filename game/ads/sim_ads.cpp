// SPDX-License-Identifier: MIT
// The in-game SDKs. Operations a network can make fail, by name:
//   initialize, banner.create, banner.load, banner.hide, banner.show, banner.destroy,
//   banner.failed.add, banner.failed.remove,
//   interstitial.create, interstitial.load, interstitial.loaded, interstitial.show,
//   interstitial.destroy, interstitial.closed.add, interstitial.closed.remove,
//   interstitial.failed.add, interstitial.failed.remove,
//   video.initialize, video.ready, video.show.
#include "game/ads/sim_ads.h"

#include <vector>

#include "engine/app.h"

namespace game::ads {

namespace {

// Simulates the ad SDKs on the game clock, with a SimNetwork deciding fill, timing and failures.
// The SDK operations call the network's check before touching the simulated ad's own state, so a
// throw there leaves that state as it was. A load records when it will be ready and asks for a
// wake-up; pump() later finishes the loads that are due and then drains the queue that carries
// results to the game. The video ad takes no part in that pass: its readiness is worked out
// whenever it is asked for.
constexpr double kClockEpsilon = 1e-9;  // the game clock is a sum of frame steps

// The margin keeps rounding in the summed clock from costing a frame: with at = 2.0, a clock of
// 1.9999999999 already counts as due.
bool due(double at) { return engine::timeNow() + kClockEpsilon >= at; }

// The returned function shares ownership of the network, so an event that keeps it can still call
// check whatever else lets go of the network.
std::function<void(const std::string&)> checker(const std::shared_ptr<SimNetwork>& net) {
    return [net](const std::string& operation) { net->check(operation); };
}

class SimBanner : public BannerView {
public:
    SimBanner(int id, std::shared_ptr<EventQueue> queue, std::shared_ptr<SimNetwork> net, std::string adUnitId, AdSize size,
              AdPosition position)
        : BannerView(id, std::move(queue), std::move(adUnitId), size, position), net_(std::move(net)) {
        onAdFailedToLoad.check = checker(net_);
    }

    // A second load before the first is due just moves readyAt_, so the two give one result.
    void advance() {
        if (!loading_ || !due(readyAt_)) return;
        loading_ = false;
        std::optional<std::string> failure = net_->loadFailure(AdKind::Banner);
        // A failed reload also takes down an ad that was already showing, because loaded_ turns
        // false before present().
        loaded_ = !failure;
        present();
        if (failure) reportFailedToLoad(*failure);
        else reportLoaded();
    }

protected:
    void doLoad(const AdRequest& request) override {
        net_->check("banner.load");
        net_->received(AdKind::Banner, adUnitId(), request);
        // A load brings a destroyed banner back. hidden_ is kept, so a hidden banner loads without
        // appearing, and loaded_ is kept, so an earlier ad stays up until the new result.
        destroyed_ = false;
        loading_ = true;
        readyAt_ = engine::timeNow() + net_->loadSeconds(AdKind::Banner);
        engine::wakeAt(readyAt_);
    }
    void doHide() override {
        net_->check("banner.hide");
        hidden_ = true;
        present();
    }
    void doShow() override {
        net_->check("banner.show");
        hidden_ = false;
        present();
    }
    void doDestroy() override {
        net_->check("banner.destroy");
        destroyed_ = true;
        // Clearing loading_ drops a load still under way: advance() then returns early and reports
        // nothing.
        loading_ = loaded_ = false;
        present();
    }
    // The lambda refers to the parameter event and moves it out, so the network has to run it
    // once, before fromPlatform returns. A network that uses another thread must wait for it.
    void post(std::function<void()> event) override {
        net_->fromPlatform([&] { AdObject::post(std::move(event)); });
    }

private:
    // A loaded banner is on screen unless hidden.
    void present() {
        bool visible = loaded_ && !hidden_ && !destroyed_;
        // The network hears of changes only: hiding a banner that is still loading sets the flag
        // but makes no call.
        if (visible == visible_) return;
        visible_ = visible;
        net_->bannerVisible(id(), size(), position(), visible);
    }

    std::shared_ptr<SimNetwork> net_;
    bool loading_ = false, loaded_ = false, hidden_ = false, destroyed_ = false, visible_ = false;
    double readyAt_ = 0;
};

// The state goes Idle, Loading, Loaded, Showing and back to Idle; a failed load returns to Idle,
// and a new load may start from any state.
class SimInterstitial : public InterstitialAd {
public:
    SimInterstitial(int id, std::shared_ptr<EventQueue> queue, std::shared_ptr<SimNetwork> net, std::string adUnitId)
        : InterstitialAd(id, std::move(queue), std::move(adUnitId)), net_(std::move(net)) {
        onAdClosed.check = checker(net_);
        onAdFailedToLoad.check = checker(net_);
    }

    void advance() {
        if (state_ != State::Loading || !due(readyAt_)) return;
        std::optional<std::string> failure = net_->loadFailure(AdKind::Interstitial);
        state_ = failure ? State::Idle : State::Loaded;
        if (failure) reportFailedToLoad(*failure);
        else reportLoaded();
    }

protected:
    void doLoad(const AdRequest& request) override {
        net_->check("interstitial.load");
        net_->received(AdKind::Interstitial, adUnitId(), request);
        // Loading over an ad on screen takes it away without a close event. A close that still
        // arrives during the load fails the state test in closedByUser().
        if (state_ == State::Showing) net_->dropInterstitial();
        state_ = State::Loading;
        readyAt_ = engine::timeNow() + net_->loadSeconds(AdKind::Interstitial);
        engine::wakeAt(readyAt_);
    }
    bool doIsLoaded() override {
        net_->check("interstitial.loaded");
        return state_ == State::Loaded;
    }
    void doShow() override {
        net_->check("interstitial.show");
        // Showing an ad that is not loaded is silently ignored; no event tells the game.
        if (state_ != State::Loaded) return;
        // Set before the network is called, so a network that closes the ad at once still finds it
        // Showing and the close is reported.
        state_ = State::Showing;
        // A weak pointer, so a callback the network holds on to does not keep a released ad alive.
        std::weak_ptr<InterstitialAd> weak = weak_from_this();
        uint64_t at = generation();
        net_->showInterstitial([weak, at] {
            if (auto self = std::static_pointer_cast<SimInterstitial>(weak.lock())) self->closedByUser(at);
        });
    }
    void doDestroy() override {
        net_->check("interstitial.destroy");
        if (state_ == State::Showing) net_->dropInterstitial();
        // Idle also cancels a load under way, since advance() finishes only ads that are Loading.
        state_ = State::Idle;
    }
    void post(std::function<void()> event) override {
        net_->fromPlatform([&] { AdObject::post(std::move(event)); });
    }

private:
    enum class State { Idle, Loading, Loaded, Showing };

    void closedByUser(uint64_t shownAt) {
        // A close counts once, and only for the generation that was shown; repeated calls find the
        // state already Idle.
        if (generation() != shownAt || state_ != State::Showing) return;
        state_ = State::Idle;  // one-shot: a shown interstitial needs a new load
        reportClosed();
    }

    std::shared_ptr<SimNetwork> net_;
    State state_ = State::Idle;
    double readyAt_ = 0;
};

// Has to be owned by a shared_ptr: without one weak_from_this() is empty, and the result of a show
// would be lost.
class SimVideo : public VideoAds, public std::enable_shared_from_this<SimVideo> {
public:
    SimVideo(std::shared_ptr<EventQueue> queue, std::shared_ptr<SimNetwork> net) : VideoAds(std::move(queue)), net_(std::move(net)) {}

protected:
    void doInitialize(const std::string&, bool) override {
        net_->check("video.initialize");
        initialized_ = true;
        readyAt_ = engine::timeNow() + net_->loadSeconds(AdKind::Video);
        engine::wakeAt(readyAt_);
    }
    bool doIsReady() override {
        net_->check("video.ready");
        return readyNow();
    }
    void doShow(const std::string& placementId) override {
        net_->check("video.show");
        // Unlike an interstitial, a video that is not ready still answers, with Failed.
        if (!readyNow()) {
            reportResult(ShowResult::Failed);
            return;
        }
        // Set before the network plays the video, so a result given from inside showVideo is not
        // dropped by ended().
        playing_ = true;
        std::weak_ptr<SimVideo> weak = weak_from_this();
        net_->showVideo(placementId, [weak](ShowResult result) {
            if (auto self = weak.lock()) self->ended(result);
        });
    }
    void post(std::function<void()> event) override {
        net_->fromPlatform([&] { VideoAds::post(std::move(event)); });
    }

private:
    // The network is asked last, and afresh on each call, so an ad that was ready can still fail
    // at the show. Initialized at 10 s with a 3 s load, the first ad can be ready from 13 s.
    bool readyNow() { return initialized_ && !playing_ && due(readyAt_) && !net_->loadFailure(AdKind::Video); }

    void ended(ShowResult result) {
        if (!playing_) return;
        playing_ = false;
        // The next ad's wait runs from the end of this one: a video ending at 40 s with a 5 s load
        // is ready again at 45 s at the earliest.
        readyAt_ = engine::timeNow() + net_->loadSeconds(AdKind::Video);
        engine::wakeAt(readyAt_);
        reportResult(result);
    }

    std::shared_ptr<SimNetwork> net_;
    bool initialized_ = false, playing_ = false;
    double readyAt_ = 0;
};

// Holds its ads by weak pointers, so the caller's reference is what keeps an ad alive; advance()
// sweeps out the entries of released ones.
class SimMobile : public MobileAds {
public:
    SimMobile(std::shared_ptr<EventQueue> queue, std::shared_ptr<SimNetwork> net) : queue_(std::move(queue)), net_(std::move(net)) {}

    void advance() {
        // Copies: a result may make or drop ads.
        for (auto& weak : std::vector<std::weak_ptr<SimBanner>>(banners_))
            if (auto b = weak.lock()) b->advance();
        for (auto& weak : std::vector<std::weak_ptr<SimInterstitial>>(interstitials_))
            if (auto i = weak.lock()) i->advance();
        std::erase_if(banners_, [](const auto& w) { return w.expired(); });
        std::erase_if(interstitials_, [](const auto& w) { return w.expired(); });
    }

protected:
    void doInitialize(const std::string&) override { net_->check("initialize"); }
    std::shared_ptr<BannerView> doCreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override {
        net_->check("banner.create");
        // Raised after the check, so a refused creation uses up no id. Banners and interstitials
        // count separately, each from 1, so an id is unique only within its kind.
        auto banner = std::make_shared<SimBanner>(++bannerIds_, queue_, net_, adUnitId, size, position);
        banners_.push_back(banner);
        return banner;
    }
    std::shared_ptr<InterstitialAd> doCreateInterstitial(const std::string& adUnitId) override {
        net_->check("interstitial.create");
        auto ad = std::make_shared<SimInterstitial>(++interstitialIds_, queue_, net_, adUnitId);
        interstitials_.push_back(ad);
        return ad;
    }

private:
    std::shared_ptr<EventQueue> queue_;
    std::shared_ptr<SimNetwork> net_;
    std::vector<std::weak_ptr<SimBanner>> banners_;
    std::vector<std::weak_ptr<SimInterstitial>> interstitials_;
    int bannerIds_ = 0, interstitialIds_ = 0;
};

class SimulatedAds : public AdSdks {
public:
    explicit SimulatedAds(std::shared_ptr<SimNetwork> net)
        : net_(std::move(net)),
          queue_(std::make_shared<EventQueue>()),
          mobile_(queue_, net_),
          video_(std::make_shared<SimVideo>(queue_, net_)) {}

    MobileAds& mobileAds() override { return mobile_; }
    VideoAds& videoAds() override { return *video_; }
    // The order lets a close made in the network's advance() and a load that falls due both be
    // queued before the drain, and so reach the game in the same frame. A load started by a
    // handler during the drain waits for the next pump, even if it takes 0 seconds.
    void pump() override {
        net_->advance();
        mobile_.advance();
        queue_->drain();
    }

private:
    // Members are built in declaration order, so net_ and queue_ must stay above mobile_ and
    // video_, which copy them.
    std::shared_ptr<SimNetwork> net_;
    std::shared_ptr<EventQueue> queue_;
    SimMobile mobile_;
    std::shared_ptr<SimVideo> video_;
};

}  // namespace

std::shared_ptr<AdSdks> makeSimulatedAds(std::shared_ptr<SimNetwork> network) {
    return std::make_shared<SimulatedAds>(std::move(network));
}

}  // namespace game::ads

// SPDX-License-Identifier: MIT
#pragma once
// The two ad SDK interfaces the ad manager works through: a banner and interstitial SDK, and
// a video-ad SDK. They carry only what the ad manager uses of such SDKs.
//
// Both SDKs are told at initialization who the ads are for: a request whose child-directed tag
// and extras (the families settings) then hold for everything they do, as a platform SDK's
// request configuration does. Every recorded ad event carries them ("tag", "extras"), so a
// trace shows that no operation ran without them.
//
// Results that a real SDK reports from its platform callbacks (loaded, failed to load,
// closed, a video's result) are posted to an EventQueue and reach the game when the queue
// is drained on the main thread, once a frame. Every call and every delivered result is
// recorded as an "ad" event of the run (engine::recordEvent), whatever implementation runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace game::ads {

enum class AdKind { Banner, Interstitial, Video };
const char* kindName(AdKind kind);

using Extras = std::vector<std::pair<std::string, std::string>>;

// What a load asks of the network. Built once and sent with every load.
class AdRequest {
public:
    class Builder {
    public:
        Builder& addExtra(std::string key, std::string value);
        Builder& tagForChildDirectedTreatment(bool tag);
        AdRequest build() const;

    private:
        Extras extras_;
        std::optional<bool> childDirected_;
    };

    const Extras& extras() const { return extras_; }
    // Absent when the request says nothing about child-directed treatment.
    std::optional<bool> childDirected() const { return childDirected_; }
    bool operator==(const AdRequest&) const = default;

private:
    Extras extras_;
    std::optional<bool> childDirected_;
};

// A banner size in density-independent pixels; the smart banner spans the screen's width
// and takes the height the SDK picks for the screen.
struct AdSize {
    static constexpr int kFullWidth = -1;
    static constexpr int kAutoHeight = -2;
    int width = 320;
    int height = 50;
    static AdSize smartBanner() { return {kFullWidth, kAutoHeight}; }
    bool isSmartBanner() const { return width == kFullWidth && height == kAutoHeight; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom };

struct AdFailedToLoadEventArgs {
    std::string message;
};
struct AdEventArgs {};

// Names one handler so that it can be removed again: the component that added it and the
// method it stands for.
struct HandlerKey {
    engine::Handle<engine::Component> owner;
    std::string method;
    bool operator==(const HandlerKey&) const = default;
};

// An SDK event with handlers added and removed by key. check, when set, runs before every
// add and remove with the operation's name (an SDK may fail there).
template <class Sender, class Args>
class AdEvent {
public:
    using Handler = std::function<void(Sender&, const Args&)>;

    void add(HandlerKey key, Handler handler) {
        if (check) check(std::string(name) + ".add");
        handlers_.push_back({std::move(key), std::move(handler)});
    }
    // Removes the handler added last under key; nothing when there is none.
    void remove(const HandlerKey& key) {
        if (check) check(std::string(name) + ".remove");
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (it->first == key) {
                handlers_.erase(std::next(it).base());
                return;
            }
        }
    }
    // Handlers added or removed by a handler take effect at the next raise.
    void raise(Sender& sender, const Args& args) const {
        auto copy = handlers_;
        for (auto& entry : copy) entry.second(sender, args);
    }
    size_t size() const { return handlers_.size(); }

    std::string name;
    std::function<void(const std::string&)> check;

private:
    std::vector<std::pair<HandlerKey, Handler>> handlers_;
};

// Results on their way from an SDK's callbacks to the game loop.
class EventQueue {
public:
    // Any thread.
    void post(std::function<void()> event);
    // Main thread. Runs the events posted before this call, in order; events posted while it
    // runs wait for the next drain. Each event is a step of its own: one that throws is
    // logged and the others still run.
    void drain();
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> events_;
};

// The banner and interstitial SDK's objects share this: an id for the record, the queue,
// and a generation that destroy() moves on, so results of loads from before a destroy are
// dropped instead of reaching the game.
class AdObject {
public:
    virtual ~AdObject() = default;
    AdKind kind() const { return kind_; }
    int id() const { return id_; }
    // The audience of the SDK that made it (set by MobileAds as it creates the object).
    void setAudience(std::optional<AdRequest> audience) { audience_ = std::move(audience); }

    // Each call is recorded, then handed to the implementation.
    void loadAd(const AdRequest& request);
    void show();
    // Releases the loaded ad; the object takes a new load afterwards, and the results of
    // loads from before are dropped.
    void destroy();

protected:
    AdObject(AdKind kind, int id, std::shared_ptr<EventQueue> queue) : kind_(kind), id_(id), queue_(std::move(queue)) {}
    virtual void doLoad(const AdRequest& request) = 0;
    virtual void doShow() = 0;
    virtual void doDestroy() = 0;
    void record(const std::string& action, std::vector<std::pair<std::string, std::string>> fields = {}) const;
    void recordLoad(const AdRequest& request) const;
    // Posts a result of the load or show current now. It reaches the game (recorded, then
    // raise runs) only while self lives and no destroy() came between.
    void deliver(std::weak_ptr<AdObject> self, std::function<void()> raise, std::string action,
                 std::vector<std::pair<std::string, std::string>> fields);
    void nextGeneration() { ++generation_; }
    uint64_t generation() const { return generation_; }
    // A load of ad (a banner or an interstitial) that failed with message: recorded as
    // "failed", then ad's onAdFailedToLoad is raised, unless ad is gone or destroyed by then.
    template <class Ad>
    static void deliverFailedToLoad(Ad& ad, std::string message) {
        std::vector<std::pair<std::string, std::string>> fields{{"message", message}};
        std::weak_ptr<Ad> weak = ad.weak_from_this();
        ad.deliver(weak, [weak, message = std::move(message)] {
            if (auto self = weak.lock()) self->onAdFailedToLoad.raise(*self, AdFailedToLoadEventArgs{message});
        }, "failed", std::move(fields));
    }
    // Hands an event to the queue. Implementations that model a platform thread override it.
    virtual void post(std::function<void()> event) { queue_->post(std::move(event)); }

private:
    AdKind kind_;
    int id_;
    std::shared_ptr<EventQueue> queue_;
    uint64_t generation_ = 0;
    std::optional<AdRequest> audience_;
};

class BannerView : public AdObject, public std::enable_shared_from_this<BannerView> {
public:
    AdEvent<BannerView, AdFailedToLoadEventArgs> onAdFailedToLoad;

    void hide();

    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

protected:
    BannerView(int id, std::shared_ptr<EventQueue> queue, std::string adUnitId, AdSize size, AdPosition position);
    virtual void doHide() = 0;
    // The platform's results.
    void reportLoaded();
    void reportFailedToLoad(std::string message);

private:
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
};

class InterstitialAd : public AdObject, public std::enable_shared_from_this<InterstitialAd> {
public:
    AdEvent<InterstitialAd, AdEventArgs> onAdClosed;
    AdEvent<InterstitialAd, AdFailedToLoadEventArgs> onAdFailedToLoad;

    bool isLoaded();

    const std::string& adUnitId() const { return adUnitId_; }

protected:
    InterstitialAd(int id, std::shared_ptr<EventQueue> queue, std::string adUnitId);
    virtual bool doIsLoaded() = 0;
    void reportLoaded();
    void reportFailedToLoad(std::string message);
    void reportClosed();

private:
    std::string adUnitId_;
};

// The banner and interstitial SDK.
class MobileAds {
public:
    virtual ~MobileAds() = default;
    // audience: the child-directed tag and extras every later operation carries.
    void initialize(const std::string& appId, const AdRequest& audience);
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position);
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId);

protected:
    virtual void doInitialize(const std::string& appId) = 0;
    virtual std::shared_ptr<BannerView> doCreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> doCreateInterstitial(const std::string& adUnitId) = 0;

private:
    std::optional<AdRequest> audience_;
};

enum class ShowResult { Finished, Skipped, Failed };
const char* resultName(ShowResult result);

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

// The video-ad SDK.
class VideoAds {
public:
    virtual ~VideoAds() = default;
    // audience: as for MobileAds, the child-directed settings of every later operation.
    void initialize(const std::string& gameId, bool testMode, const AdRequest& audience);
    // Whether the default placement has an ad ready.
    bool isReady();
    void show(const std::string& placementId, ShowOptions options);

protected:
    explicit VideoAds(std::shared_ptr<EventQueue> queue) : queue_(std::move(queue)) {}
    virtual void doInitialize(const std::string& gameId, bool testMode) = 0;
    virtual bool doIsReady() = 0;
    virtual void doShow(const std::string& placementId) = 0;
    // The platform's result of the ad being shown: posted, recorded and handed to the
    // show's callback as it reaches the game.
    void reportResult(ShowResult result);
    virtual void post(std::function<void()> event) { queue_->post(std::move(event)); }

private:
    std::shared_ptr<EventQueue> queue_;
    std::function<void(ShowResult)> callback_;
    std::optional<AdRequest> audience_;
};

// Both SDKs of one run.
class AdSdks {
public:
    virtual ~AdSdks() = default;
    virtual MobileAds& mobileAds() = 0;
    virtual VideoAds& videoAds() = 0;
    // Main thread, once a frame: lets the SDKs move on, then hands their results to the game.
    virtual void pump() = 0;
};

// "k=v,k=v" for the record.
std::string describeExtras(const Extras& extras);
// "child_directed=true", "child_directed=false" or "none".
std::string describeTag(std::optional<bool> tag);

}  // namespace game::ads

// SPDX-License-Identifier: MIT
#include "game/ads/ad_sdk.h"

#include <exception>

#include "engine/app.h"

namespace game::ads {

namespace {
using Fields = std::vector<std::pair<std::string, std::string>>;

// Every ad event names the child-directed settings it ran under: a load its request's, any
// other operation its SDK's audience ("none" before the SDK was told one).
void recordAd(const char* kind, const std::string& action, Fields fields, const std::optional<AdRequest>& audience) {
    Fields all{{"kind", kind}, {"action", action}};
    bool hasTag = false;
    // Fields keep the order they came in, after kind and action. A load brings its own "tag",
    // which the loop notices as it moves the fields over.
    for (auto& f : fields) {
        hasTag = hasTag || f.first == "tag";
        all.push_back(std::move(f));
    }
    // A load that named its tag has already named its extras too, so both are left as they are.
    // Everything else gets the SDK's audience; without one, extras is empty and tag is "none".
    if (!hasTag) {
        all.emplace_back("extras", audience ? describeExtras(audience->extras()) : "");
        all.emplace_back("tag", describeTag(audience ? audience->childDirected() : std::nullopt));
    }
    engine::recordEvent("ad", all);
}

const char* positionName(AdPosition p) { return p == AdPosition::Top ? "top" : "bottom"; }

// A 320 by 50 banner gives "320x50". The smart banner is tested first because its width and height
// are the markers -1 and -2, not pixels.
std::string sizeName(AdSize s) {
    if (s.isSmartBanner()) return "smart";
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}
}  // namespace

const char* kindName(AdKind kind) {
    switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Video: return "video";
    }
    // Reached only by a value outside the enumerators; the switch has no default.
    return "?";
}

const char* resultName(ShowResult result) {
    switch (result) {
    case ShowResult::Finished: return "finished";
    case ShowResult::Skipped: return "skipped";
    case ShowResult::Failed: return "failed";
    }
    return "?";
}

std::string describeExtras(const Extras& extras) {
    std::string out;
    for (const auto& [k, v] : extras) {
        if (!out.empty()) out += ',';
        out += k + "=" + v;
    }
    return out;
}

std::string describeTag(std::optional<bool> tag) {
    if (!tag) return "none";
    return *tag ? "child_directed=true" : "child_directed=false";
}

// ---- request ----

AdRequest::Builder& AdRequest::Builder::addExtra(std::string key, std::string value) {
    // Extras are appended, so a repeated key is kept twice and the order of the calls is the order
    // in the record. The tag below is overwritten instead: its last call counts.
    extras_.emplace_back(std::move(key), std::move(value));
    return *this;
}

AdRequest::Builder& AdRequest::Builder::tagForChildDirectedTreatment(bool tag) {
    childDirected_ = tag;
    return *this;
}

// The request gets copies, so the builder can be changed and built again without touching requests
// already made.
AdRequest AdRequest::Builder::build() const {
    AdRequest r;
    r.extras_ = extras_;
    r.childDirected_ = childDirected_;
    return r;
}

// ---- queue ----

void EventQueue::post(std::function<void()> event) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(event));
    engine::wakeSoon();  // the pass that drains it may otherwise wait for a tap
}

void EventQueue::drain() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The swap leaves events_ empty and lets go of the lock before any event runs. An event
        // may therefore post again: with the lock still held it would block on this non-recursive
        // mutex. What it posts lands in the emptied list and waits for the next drain.
        due.swap(events_);
    }
    for (auto& event : due) {
        try {
            event();
        } catch (const std::exception& e) {
            engine::logError(std::string("ad event: ") + e.what());
        } catch (...) {
            engine::logError("ad event: unknown error");
        }
    }
}

// Events that a drain has already taken are not counted, even while they are still running.
size_t EventQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_.size();
}

// ---- ad objects ----

void AdObject::record(const std::string& action, Fields fields) const {
    // The id goes in front, so a banner's failure reads kind, action, id, message, then the
    // audience's extras and tag.
    fields.insert(fields.begin(), {"id", std::to_string(id_)});
    recordAd(kindName(kind_), action, std::move(fields), audience_);
}

void AdObject::recordLoad(const AdRequest& request) const {
    record("load", {{"extras", describeExtras(request.extras())}, {"tag", describeTag(request.childDirected())}});
}

void AdObject::loadAd(const AdRequest& request) {
    // Recorded before the implementation runs, so the load stands in the record ahead of whatever
    // doLoad brings about.
    recordLoad(request);
    doLoad(request);
}

void AdObject::show() {
    record("show");
    doShow();
}

void AdObject::destroy() {
    record("destroy");
    doDestroy();
    // Moved on after doDestroy, so results delivered during the release are dropped as well. For
    // example, a load's result posted at generation 0 finds generation 1 when the queue is
    // drained, and is neither recorded nor raised.
    nextGeneration();
}

// Queued results hold their ad weakly: the ad holds the queue, and an ad nobody holds any
// more has nobody to tell.
void AdObject::deliver(std::weak_ptr<AdObject> self, std::function<void()> raise, std::string action, Fields fields) {
    // Read when the result is reported, not when it is drained; the difference between the two is
    // what shows a destroy in between.
    uint64_t at = generation_;
    post([self = std::move(self), at, raise = std::move(raise), action = std::move(action), fields = std::move(fields)] {
        // The locked pointer keeps the ad alive until raise has returned, even if a handler lets
        // go of the last other reference.
        std::shared_ptr<AdObject> ad = self.lock();
        if (!ad || ad->generation_ != at) return;  // gone, or released since: it reports nothing more
        ad->record(action, fields);
        raise();
    });
}

BannerView::BannerView(int id, std::shared_ptr<EventQueue> queue, std::string adUnitId, AdSize size, AdPosition position)
    : AdObject(AdKind::Banner, id, std::move(queue)), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {
    // The event puts this name before ".add" or ".remove" when it calls check, giving
    // "banner.failed.add".
    onAdFailedToLoad.name = "banner.failed";
}

void BannerView::hide() {
    record("hide");
    doHide();
}

// There is no loaded event to raise, so the result is only recorded.
void BannerView::reportLoaded() { deliver(weak_from_this(), [] {}, "loaded", {}); }

void BannerView::reportFailedToLoad(std::string message) { deliverFailedToLoad(*this, std::move(message)); }

InterstitialAd::InterstitialAd(int id, std::shared_ptr<EventQueue> queue, std::string adUnitId)
    : AdObject(AdKind::Interstitial, id, std::move(queue)), adUnitId_(std::move(adUnitId)) {
    onAdClosed.name = "interstitial.closed";
    onAdFailedToLoad.name = "interstitial.failed";
}

// A plain question to the implementation: it leaves no event in the record.
bool InterstitialAd::isLoaded() { return doIsLoaded(); }

void InterstitialAd::reportLoaded() { deliver(weak_from_this(), [] {}, "loaded", {}); }

void InterstitialAd::reportFailedToLoad(std::string message) { deliverFailedToLoad(*this, std::move(message)); }

void InterstitialAd::reportClosed() {
    // The closure holds the ad weakly too; a strong pointer in the queue would keep alive an ad
    // that everyone else has dropped.
    std::weak_ptr<InterstitialAd> weak = weak_from_this();
    deliver(weak, [weak] {
        if (auto self = weak.lock()) self->onAdClosed.raise(*self, AdEventArgs{});
    }, "closed", {});
}

// ---- SDKs ----

void MobileAds::initialize(const std::string& appId, const AdRequest& audience) {
    // Stored first, so that the initialize event itself and all later ones carry the audience.
    audience_ = audience;
    recordAd("sdk", "initialize", {{"app", appId}}, audience_);
    doInitialize(appId);
}

std::shared_ptr<BannerView> MobileAds::createBanner(const std::string& adUnitId, AdSize size, AdPosition position) {
    Fields fields{{"unit", adUnitId}, {"size", sizeName(size)}, {"position", positionName(position)}};
    std::shared_ptr<BannerView> banner;
    try {
        banner = doCreateBanner(adUnitId, size, position);
    } catch (const std::exception& e) {
        // A failed creation is recorded with its error and no id, as there is no object to take
        // one from; the caller still gets the exception.
        fields.emplace_back("error", e.what());
        recordAd("banner", "create", std::move(fields), audience_);
        throw;
    }
    // The banner takes a copy, set before the caller can use it. Initializing the SDK again with
    // another audience does not change banners that already exist.
    banner->setAudience(audience_);
    fields.insert(fields.begin(), {"id", std::to_string(banner->id())});
    recordAd("banner", "create", std::move(fields), audience_);
    return banner;
}

std::shared_ptr<InterstitialAd> MobileAds::createInterstitial(const std::string& adUnitId) {
    Fields fields{{"unit", adUnitId}};
    std::shared_ptr<InterstitialAd> ad;
    try {
        ad = doCreateInterstitial(adUnitId);
    } catch (const std::exception& e) {
        fields.emplace_back("error", e.what());
        recordAd("interstitial", "create", std::move(fields), audience_);
        throw;
    }
    // As with banners, set before the ad is handed out, so its show and destroy are recorded with
    // the audience.
    ad->setAudience(audience_);
    fields.insert(fields.begin(), {"id", std::to_string(ad->id())});
    recordAd("interstitial", "create", std::move(fields), audience_);
    return ad;
}

void VideoAds::initialize(const std::string& gameId, bool testMode, const AdRequest& audience) {
    audience_ = audience;
    recordAd("video", "initialize", {{"game", gameId}, {"test", testMode ? "true" : "false"}}, audience_);
    doInitialize(gameId, testMode);
}

bool VideoAds::isReady() { return doIsReady(); }

void VideoAds::show(const std::string& placementId, ShowOptions options) {
    recordAd("video", "show", {{"placement", placementId}}, audience_);
    // Stored before doShow, which may report a result before it returns. Each show replaces the
    // callback of the one before.
    callback_ = std::move(options.resultCallback);
    doShow(placementId);
}

void VideoAds::reportResult(ShowResult result) {
    // Callback and audience are copied as the result is reported, so a show started before the
    // drain cannot redirect it. The closure does not use this object. An empty callback means the
    // result is only recorded.
    post([callback = callback_, result, audience = audience_] {
        recordAd("video", "result", {{"result", resultName(result)}}, audience);
        if (callback) callback(result);
    });
}

}  // namespace game::ads

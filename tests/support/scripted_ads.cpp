// SPDX-License-Identifier: MIT
#include "support/scripted_ads.h"

#include <stdexcept>
#include <thread>

#include "engine/app.h"

namespace game::ads {

ScriptedAds::Fill& ScriptedAds::fillOf(AdKind kind) {
    switch (kind) {
    case AdKind::Banner: return banner;
    case AdKind::Interstitial: return interstitial;
    // Video leaves the switch for the shared return below, so every path returns a Fill.
    case AdKind::Video: break;
    }
    return video;
}

void ScriptedAds::check(const std::string& operation) {
    if (failing.count(operation)) throw std::runtime_error("scripted failure of " + operation);
}

std::optional<std::string> ScriptedAds::loadFailure(AdKind kind) {
    const Fill& f = fillOf(kind);
    if (f.fill) return std::nullopt;
    return f.message;
}

void ScriptedAds::received(AdKind kind, const std::string& adUnitId, const AdRequest& request) {
    // Stamped with engine time, so a test can measure the gaps between requests in game seconds.
    requests.push_back({kind, adUnitId, request, engine::timeNow()});
}

void ScriptedAds::fromPlatform(const std::function<void()>& post) {
    if (!resultsFromThread) {
        post();
        return;
    }
    // The post runs on another thread, but the join ends it before this returns, so the order of
    // results stays repeatable. An exception escaping the post there would terminate the program.
    std::thread worker(post);
    worker.join();
}

void ScriptedAds::showInterstitial(std::function<void()> closed) {
    ++interstitialsShown;
    close_ = std::move(closed);
}

bool ScriptedAds::closeInterstitial() {
    if (!close_) return false;
    std::function<void()> close = std::move(close_);
    // Cleared before the call because a moved-from std::function has an unspecified value, and
    // because the callback may show another interstitial, whose new close_ a later reset would
    // erase.
    close_ = nullptr;
    close();
    return true;
}

void ScriptedAds::showVideo(const std::string& placementId, std::function<void(ShowResult)> ended) {
    videosShown.push_back(placementId);
    end_ = std::move(ended);
}

bool ScriptedAds::endVideo(ShowResult result) {
    if (!end_) return false;
    std::function<void(ShowResult)> end = std::move(end_);
    // Emptied first, as in closeInterstitial, so a video started from inside the callback stays
    // playing.
    end_ = nullptr;
    end(result);
    return true;
}

}  // namespace game::ads

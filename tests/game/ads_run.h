// SPDX-License-Identifier: MIT
#pragma once
// A small run for the ad manager's tests: scene 0 "AdsStart" holds a camera, a tappable toy
// and the ad manager on the chosen network; scene 1 "Other" holds a camera only. Loading
// scene 0 again brings a second ad manager. Every "ad" event of the run is recorded with
// the game time it came at.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/testing/harness.h"
#include "engine/world.h"
#include "game/ads/ad_manager_recipe.h"
#include "game/ads/display_ads.h"
#include "game/ads/house_ads.h"
#include "support/scripted_ads.h"

namespace ads_test {

struct AdRecord {
    double time = 0;
    std::map<std::string, std::string> fields;
    std::string get(const std::string& key) const {
        auto it = fields.find(key);
        return it == fields.end() ? std::string() : it->second;
    }
};

class AdRecorder : public engine::Observer {
public:
    void onEvent(const std::string& type, const std::vector<std::pair<std::string, std::string>>& fields) override {
        if (type != "ad") return;
        AdRecord r;
        r.time = engine::timeNow();
        for (const auto& [k, v] : fields) r.fields[k] = v;
        records.push_back(std::move(r));
    }
    // The records of one kind and action, in order.
    std::vector<AdRecord> find(const std::string& kind, const std::string& action) const {
        std::vector<AdRecord> out;
        for (const AdRecord& r : records)
            if (r.get("kind") == kind && r.get("action") == action) out.push_back(r);
        return out;
    }
    size_t count(const std::string& kind, const std::string& action) const { return find(kind, action).size(); }

    std::vector<AdRecord> records;
};

// Counts presses that reach the world.
struct Toy : engine::Behaviour<Toy> {
    int presses = 0;
    void onMouseDown() override { ++presses; }
};

// HouseVideo: house ads whose interstitial card never fills, so every due ad is the video.
enum class Network { Scripted, House, HouseNoFill, HouseVideo };

struct AdsRunOptions {
    Network network = Network::Scripted;
    int width = 1280, height = 800;
};

class AdsRun {
public:
    explicit AdsRun(AdsRunOptions options = {}) : options_(options), harness_(harnessOptions()) {
        harness_.engine().addObserver(&recorder);
    }

    // Set up the script before booting.
    std::shared_ptr<game::ads::ScriptedAds> script = std::make_shared<game::ads::ScriptedAds>();
    AdRecorder recorder;

    engine::testing::Harness& h() { return harness_; }
    void boot() { harness_.boot(0); }
    // Runs to the first frame whose clock is at or past t.
    void runTo(double t) {
        while (harness_.now() + 1e-9 < t) harness_.step();
    }
    // n counted games.
    static void games(int n) {
        for (int i = 0; i < n; ++i) game::DisplayAds::DisplayInterstitial(2);
    }
    game::DisplayAds& manager() { return *game::DisplayAds::instance; }
    Toy& toy() { return harness_.find("Toy")->require<Toy>(); }

private:
    engine::testing::HarnessOptions harnessOptions() {
        engine::testing::HarnessOptions o;
        o.width = options_.width;
        o.height = options_.height;
        o.resetStatics = game::resetAdStatics;
        if (options_.network != Network::Scripted) o.assetRoot = NUMBERS_ASSETS;
        o.scenes.push_back({"AdsStart", [this] {
                                camera();
                                engine::ObjectHandle toy = engine::createObject("Toy");
                                toy->addComponent<engine::BoxCollider2D>().size = {20, 20};
                                toy->addComponent<Toy>();
                                game::addAdManager(sdks());
                            }, {}, {}});
        o.scenes.push_back({"Other", [] { camera(); }, {}, {}});
        return o;
    }
    static void camera() { engine::createObject("Main Camera")->addComponent<engine::Camera>(); }
    std::shared_ptr<game::ads::AdSdks> sdks() {
        switch (options_.network) {
        case Network::House: return game::ads::makeHouseAds(true);
        case Network::HouseNoFill: return game::ads::makeHouseAds(false);
        case Network::HouseVideo: return game::ads::makeHouseAds(true, false);
        case Network::Scripted: break;
        }
        return game::ads::makeSimulatedAds(script);
    }

    AdsRunOptions options_;
    engine::testing::Harness harness_;
};

// Within the 1e-6 s that a sum of frame steps may drift.
inline bool near(double a, double b) { return std::fabs(a - b) < 1e-6; }

}  // namespace ads_test

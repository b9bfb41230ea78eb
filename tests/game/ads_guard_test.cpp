// Failures of the ad SDKs: every SDK operation the ad manager guards fails quietly and the
// game goes on; the start-up steps are not guarded and stop at the first failure.
#include <gtest/gtest.h>

#include <functional>

#include "ads_run.h"

using namespace ads_test;

TEST(AdGuards, SdkFailuresAreSwallowedWhereTheyAreGuarded) {
    struct Case {
        const char* failing;
        std::function<void(AdsRun&)> setUp;  // before boot
        std::function<void(AdsRun&)> play;   // after boot
        std::function<void(AdsRun&)> check;
    };
    auto none = [](AdsRun&) {};
    const Case cases[] = {
        {"banner.create", none,
         [](AdsRun& r) {
             r.runTo(6);
             r.manager().HideAdmobBanner();
             r.manager().ShowAdmobBanner();
             r.manager().setEnabled(false);
         },
         [](AdsRun& r) {
             EXPECT_FALSE(game::DisplayAds::bannerView);
             EXPECT_EQ(r.recorder.count("interstitial", "load"), 1u) << "start-up goes on to the interstitial";
             EXPECT_EQ(r.recorder.count("banner", "hide"), 0u) << "no banner to hide";
         }},
        {"banner.create", none,
         [](AdsRun& r) {
             r.runTo(1);
             r.manager().setEnabled(false);  // before any banner or interstitial exists
         },
         [](AdsRun&) { EXPECT_FALSE(game::DisplayAds::interstitial); }},
        {"banner.load", none, [](AdsRun& r) { r.runTo(6); },
         [](AdsRun& r) {
             EXPECT_TRUE(game::DisplayAds::bannerView) << "steps done before the failure stay done";
             EXPECT_EQ(r.recorder.count("interstitial", "load"), 1u);
         }},
        {"banner.failed.add", none, [](AdsRun& r) { r.runTo(1); },
         [](AdsRun& r) {
             EXPECT_EQ(r.recorder.count("banner", "create"), 1u);
             EXPECT_EQ(r.recorder.count("banner", "load"), 0u) << "the steps after the failure are skipped";
         }},
        {"banner.hide", none,
         [](AdsRun& r) {
             r.runTo(1);
             r.manager().HideAdmobBanner();
         },
         [](AdsRun& r) { EXPECT_EQ(r.recorder.count("banner", "hide"), 1u); }},
        {"banner.show", none,
         [](AdsRun& r) {
             r.runTo(1);
             r.manager().ShowAdmobBanner();
         },
         [](AdsRun& r) { EXPECT_EQ(r.recorder.count("banner", "show"), 1u); }},
        {"banner.destroy", [](AdsRun& r) { r.script->banner.fill = false; }, [](AdsRun& r) { r.runTo(3); },
         [](AdsRun& r) { EXPECT_GE(r.recorder.count("banner", "create"), 2u) << "the replacement still comes"; }},
        {"interstitial.create", [](AdsRun& r) { r.script->video.fill = true; },
         [](AdsRun& r) {
             r.runTo(41);
             AdsRun::games(6);
         },
         [](AdsRun& r) {
             EXPECT_FALSE(game::DisplayAds::interstitial);
             EXPECT_TRUE(r.script->videosShown.empty()) << "without an interstitial the attempt ends before the video";
         }},
        {"interstitial.load", none, [](AdsRun& r) { r.runTo(20); },
         [](AdsRun& r) {
             EXPECT_TRUE(game::DisplayAds::interstitial);
             EXPECT_EQ(r.recorder.count("interstitial", "failed"), 0u) << "nothing comes back to reload on";
         }},
        {"interstitial.loaded", none,
         [](AdsRun& r) {
             r.runTo(41);
             AdsRun::games(6);
             EXPECT_EQ(r.script->interstitialsShown, 0);
             r.script->failing.clear();
             AdsRun::games(1);
         },
         [](AdsRun& r) { EXPECT_EQ(r.script->interstitialsShown, 1) << "the raised counter stayed"; }},
        {"interstitial.show", none,
         [](AdsRun& r) {
             r.runTo(41);
             AdsRun::games(6);
         },
         [](AdsRun& r) { EXPECT_EQ(r.recorder.count("interstitial", "show"), 1u); }},
        {"interstitial.destroy", none,
         [](AdsRun& r) {
             r.runTo(41);
             AdsRun::games(6);
             r.h().step();
             r.script->closeInterstitial();
             r.runTo(48);
         },
         [](AdsRun& r) { EXPECT_EQ(r.recorder.count("interstitial", "load"), 2u) << "reloaded after the close all the same"; }},
        {"interstitial.failed.remove", none,
         [](AdsRun& r) {
             r.runTo(6);
             r.manager().setEnabled(false);
         },
         [](AdsRun&) {}},
        {"video.show", [](AdsRun& r) {
             r.script->interstitial.fill = false;
             r.script->video.fill = true;
         },
         [](AdsRun& r) {
             r.runTo(41);
             AdsRun::games(6);
         },
         [](AdsRun& r) { EXPECT_EQ(r.recorder.count("video", "show"), 1u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        AdsRun run;
        run.script->failing.insert(c.failing);
        c.setUp(run);
        run.boot();
        c.play(run);
        c.check(run);
        EXPECT_EQ(run.h().errors(), std::vector<std::string>{}) << "guarded failures report nothing";
    }
}

TEST(AdGuards, DisablingRemovesTheHandlersAndKeepsTheAds) {
    AdsRun run;
    run.script->banner.fill = false;
    run.boot();
    run.runTo(6);
    run.manager().setEnabled(false);
    EXPECT_EQ(game::DisplayAds::bannerView->onAdFailedToLoad.size(), 0u);
    EXPECT_EQ(game::DisplayAds::interstitial->onAdClosed.size(), 0u);
    EXPECT_EQ(game::DisplayAds::interstitial->onAdFailedToLoad.size(), 0u);
    EXPECT_TRUE(game::DisplayAds::bannerView) << "the ads themselves remain";
    EXPECT_TRUE(run.h().errors().empty());
}

TEST(AdGuards, StartUpIsNotGuarded) {
    for (const char* failing : {"initialize", "video.initialize"}) {
        SCOPED_TRACE(failing);
        AdsRun run;
        run.script->failing.insert(failing);
        run.boot();
        run.runTo(10);
        EXPECT_EQ(run.h().errors().size(), 1u) << "the failed start-up step is reported";
        EXPECT_EQ(run.recorder.count("banner", "create"), 0u) << "no banner this run";
        EXPECT_EQ(run.recorder.count("interstitial", "create"), 0u) << "no interstitial this run";
    }
}

// SPDX-License-Identifier: MIT
// Failures of the ad SDKs: every SDK operation the ad manager guards fails quietly and the
// game goes on; the start-up steps are not guarded and stop at the first failure.
#include <gtest/gtest.h>

#include <functional>

#include "ads_run.h"

using namespace ads_test;

// Each row names one SDK operation to fail, a hook that runs before boot, one that runs after it,
// and a check of what the manager still did. Many checks count recorder entries: a count of 1 for
// a failing operation shows that the call was really attempted, so the row cannot pass just
// because nothing happened.
TEST(AdGuards, SdkFailuresAreSwallowedWhereTheyAreGuarded) {
    struct Case {
        const char* failing;
        std::function<void(AdsRun&)> setUp;  // before boot
        std::function<void(AdsRun&)> play;   // after boot
        std::function<void(AdsRun&)> check;
    };
    // The loop calls setUp for every row without testing it, and calling an empty std::function
    // throws, so rows with nothing to prepare pass this no-op.
    auto none = [](AdsRun&) {};
    const Case cases[] = {
        {"banner.create", none,
         [](AdsRun& r) {
             r.runTo(6);
             // With creation failing there is no banner here, so hide, show and disable all have
             // to cope with a null bannerView.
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
             // The failure falls between two steps: the banner is already created when adding its
             // failure handler throws, so create counts 1 and load 0.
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
             // An ad is due only once 40 s have passed and six games have been played; 41 s and
             // six games meet both conditions.
             r.runTo(41);
             AdsRun::games(6);
         },
         [](AdsRun& r) {
             EXPECT_FALSE(game::DisplayAds::interstitial);
             // The video was set to fill before boot, so an empty list cannot be put down to no
             // video being ready.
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
             // With the failure lifted, a single further game is enough. Had the failed attempt
             // reset the counter, game seven would count as the first of a new six and show
             // nothing.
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
             // The first load came at start-up, and the second has to fall within these seven
             // seconds after the close.
             r.runTo(48);
         },
         [](AdsRun& r) { EXPECT_EQ(r.recorder.count("interstitial", "load"), 2u) << "reloaded after the close all the same"; }},
        {"interstitial.failed.remove", none,
         [](AdsRun& r) {
             r.runTo(6);
             // Disabling takes the handlers off the ads, which is where the failing removal is
             // reached. The row's own check is empty because the shared error check after the loop
             // body's hooks is its whole assertion.
             r.manager().setEnabled(false);
         },
         [](AdsRun&) {}},
        {"video.show", [](AdsRun& r) {
             // An interstitial that never fills makes the due ad fall through to the video.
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
        // The failure is set before boot because several of the operations already run during
        // start-up. A new run for each row keeps counts and script changes from reaching the next
        // one.
        run.script->failing.insert(c.failing);
        c.setUp(run);
        run.boot();
        c.play(run);
        c.check(run);
        // Comparing with an empty vector, rather than asking empty(), makes a failed test print
        // the messages.
        EXPECT_EQ(run.h().errors(), std::vector<std::string>{}) << "guarded failures report nothing";
    }
}

TEST(AdGuards, DisablingRemovesTheHandlersAndKeepsTheAds) {
    AdsRun run;
    run.script->banner.fill = false;
    run.boot();
    // By 6 s both the banner and the interstitial exist, which the dereferences below rely on.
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
        // Ten seconds is well past the point where other runs have both ads, so the zero counts
        // mean they were never made, not that it is too early. They hold for a failing
        // video.initialize too, so both initialisations come before the first ad.
        run.runTo(10);
        EXPECT_EQ(run.h().errors().size(), 1u) << "the failed start-up step is reported";
        EXPECT_EQ(run.recorder.count("banner", "create"), 0u) << "no banner this run";
        EXPECT_EQ(run.recorder.count("interstitial", "create"), 0u) << "no interstitial this run";
    }
}

TEST(AdGuards, RemovalEndsThePendingReplacementAndKeepsTheAds) {
    AdsRun run;
    run.script->banner = {false, "Network error", 0.25};
    run.boot();
    run.runTo(6);
    // Waiting for the count to rise above this snapshot catches a fresh failure, so the removal
    // lands while a replacement is still pending.
    size_t failures = run.recorder.count("banner", "failed");
    ASSERT_TRUE(run.h().runUntil([&] { return run.recorder.count("banner", "failed") > failures; }, 3));
    size_t records = run.recorder.records.size();
    engine::destroyNow(run.manager().object());  // 0.5 s before the failed banner would go
    // Three seconds is six times the 0.5 s that was left, so a replacement that survived the
    // removal would show up as extra records.
    run.runTo(run.h().now() + 3);
    EXPECT_FALSE(game::DisplayAds::instance);
    EXPECT_EQ(run.recorder.records.size(), records) << "no banner destroyed or made after the removal";
    EXPECT_TRUE(game::DisplayAds::bannerView);
    EXPECT_TRUE(game::DisplayAds::interstitial);
    EXPECT_TRUE(run.h().errors().empty());
}

// An ad manager that a scene gave no SDKs: its start reports the missing setting, and the
// public operations, guarded, fail quietly instead of reaching for SDKs that are not there.
TEST(AdGuards, ManagerWithoutSdksFailsQuietlyAfterItsStart) {
    // The plain harness is used here because the manager must be added without any SDKs being
    // handed to it.
    engine::testing::HarnessOptions o;
    o.resetStatics = game::resetAdStatics;
    o.scenes.push_back({"Start", [] { engine::createObject("AdManager")->addComponent<game::DisplayAds>(); }, {}, {}});
    engine::testing::Harness h(o);
    h.boot();
    ASSERT_EQ(h.errors().size(), 1u);
    EXPECT_NE(h.errors()[0].find("no ad SDKs"), std::string::npos) << h.errors()[0];
    // The instance is set even though the start reported an error, so it can be dereferenced here.
    game::DisplayAds& manager = *game::DisplayAds::instance;
    manager.LoadAdmobBanner();
    manager.RequestAdmobInterstitial();
    manager.HideAdmobBanner();
    manager.ShowAdmobBanner();
    // Reaching the moment when an ad is due also drives the path that would show one, besides the
    // four direct calls above.
    h.runFor(41);
    AdsRun::games(6);
    EXPECT_FALSE(game::DisplayAds::bannerView);
    EXPECT_FALSE(game::DisplayAds::interstitial);
    // Still the one error from the start, so none of the later calls added another.
    EXPECT_EQ(h.errors().size(), 1u);
}

// SPDX-License-Identifier: MIT
// Loading ads: the one family-safe request, the banner's replacement after failures, the
// interstitial's reloads after failures and closes, the single ad manager of a run, and SDK
// results reaching the game on the main thread.
#include <gtest/gtest.h>

#include <thread>

#include "ads_run.h"

using namespace ads_test;
using game::ads::AdKind;

// Requests are checked twice: as the typed objects the scripted network received, and as the text
// the recorder kept for them. A setting lost on either path therefore fails the test.
TEST(AdLoading, EveryLoadSendsTheSameFamilySafeRequest) {
    AdsRun run;
    run.script->banner.fill = false;  // replaced every second: many banner loads
    // The message has no "no fill" in it, so each failure costs the long wait. Loads fall at 5 s,
    // 35.5 s and 66.5 s (each failure 0.5 s after its load, the next load 30 s after that), hence
    // exactly three within the 70 s.
    run.script->interstitial = {false, "Internal error", 0.5};
    run.boot();
    run.runTo(70);
    const game::ads::Extras extras{{"is_designed_for_families", "true"}, {"max_ad_content_rating", "G"}};
    int banners = 0, interstitials = 0;
    for (const auto& r : run.script->requests) {
        EXPECT_EQ(r.request.extras(), extras);
        EXPECT_EQ(r.request.childDirected(), std::optional<bool>(true));
        if (r.kind == AdKind::Banner) {
            ++banners;
            EXPECT_EQ(r.adUnitId, game::ad_settings::adUnitId_AdmobBanner);
        } else {
            // Whatever is not a banner lands here and must carry the interstitial's unit id, so a
            // request of a third kind would fail on the id and also upset the count of three.
            ++interstitials;
            EXPECT_EQ(r.adUnitId, game::ad_settings::adUnitId_AdmobInterstitial);
        }
    }
    EXPECT_GT(banners, 30);
    EXPECT_EQ(interstitials, 3) << "at 5 s, then 30 s after each failure";
    for (const AdRecord& r : run.recorder.find("banner", "create")) {
        EXPECT_EQ(r.get("size"), "smart");
        EXPECT_EQ(r.get("position"), "bottom");
    }
    for (const AdRecord& r : run.recorder.find("banner", "load")) {
        EXPECT_EQ(r.get("extras"), "is_designed_for_families=true,max_ad_content_rating=G");
        EXPECT_EQ(r.get("tag"), "child_directed=true");
    }
    // The loops above pass when they find no records; at(0) does not, so both SDKs must have been
    // initialized.
    EXPECT_EQ(run.recorder.find("sdk", "initialize").at(0).get("app"), game::ad_settings::appId);
    EXPECT_EQ(run.recorder.find("video", "initialize").at(0).get("test"), "false");
}

// Not only the loads: every operation of both SDKs, and every result they report, runs
// under the same child-directed settings, on the scripted network and on the house ads,
// through a banner, an interstitial shown and closed, and a video ad with its result.
TEST(AdLoading, EveryAdEventCarriesTheChildDirectedSettings) {
    // Both networks end in a video: the scripted one because its interstitial never fills, the
    // house one because its card does not. That way one pass gathers banner, interstitial and
    // video records for the check at the end.
    for (Network network : {Network::Scripted, Network::HouseVideo}) {
        SCOPED_TRACE(network == Network::HouseVideo ? "house" : "scripted");
        AdsRun run({network});
        if (network == Network::Scripted) {
            run.script->banner.fill = false;  // creates, loads, failures and destroys
            run.script->interstitial.fill = false;
            run.script->video.fill = true;
            run.boot();
            run.runTo(41);
            AdsRun::games(6);
            // The scripted video runs until the test ends it. The assertion also proves that the
            // sixth game brought a video up, since there would be nothing to end otherwise.
            ASSERT_TRUE(run.script->endVideo(game::ads::ShowResult::Finished));
            run.h().step();
        } else {
            run.boot();
            run.runTo(41);
            AdsRun::games(6);  // the card does not fill: the video
            run.h().step();
            ASSERT_TRUE(run.h().tapUi("AdSkip"));
            run.h().step();
        }
        for (const char* kind : {"sdk", "video"}) EXPECT_EQ(run.recorder.count(kind, "initialize"), 1u) << kind;
        // These counts come first so that the loop below cannot pass on a run that recorded too
        // little: a video must have been shown and reported, and a banner loaded.
        EXPECT_EQ(run.recorder.count("video", "show"), 1u);
        EXPECT_EQ(run.recorder.count("video", "result"), 1u);
        EXPECT_GE(run.recorder.count("banner", "load"), 1u);
        // No filter by kind or action: an operation newly added to the recorder is held to the
        // same settings without a change here.
        for (const AdRecord& r : run.recorder.records) {
            EXPECT_EQ(r.get("tag"), "child_directed=true") << r.get("kind") << " " << r.get("action");
            EXPECT_EQ(r.get("extras"), "is_designed_for_families=true,max_ad_content_rating=G")
                << r.get("kind") << " " << r.get("action");
        }
    }
}

TEST(AdLoading, FailedBannerIsReplacedAfterHalfASecondAndASecondWithoutLimit) {
    AdsRun run;
    // A failure comes 0.25 s after the load and the next banner 1 s after the failure, a cycle of
    // about 1.25 s. That gives some 24 failures in 30 s, so the floor of 20 leaves a little slack
    // but would catch a delay that grows.
    run.script->banner = {false, "Network error", 0.25};
    run.boot();
    run.runTo(30);
    auto failures = run.recorder.find("banner", "failed");
    auto destroys = run.recorder.find("banner", "destroy");
    auto creates = run.recorder.find("banner", "create");
    ASSERT_GE(failures.size(), 20u) << "every failure brings another banner, with no growing delay";
    // Stops before the last failure, whose destroy and replacement may fall after the 30 s. For
    // the earlier ones both records exist, because a later banner has already failed. Matching by
    // index works as banners come one at a time: failure i belongs to create i, and create i + 1
    // replaces it.
    for (size_t i = 0; i + 1 < failures.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(destroys[i].get("id"), failures[i].get("id"));
        EXPECT_TRUE(near(destroys[i].time, failures[i].time + 0.5)) << destroys[i].time;
        EXPECT_TRUE(near(creates[i + 1].time, failures[i].time + 1.0)) << creates[i + 1].time;
        EXPECT_NE(creates[i + 1].get("id"), failures[i].get("id")) << "a new banner";
    }
    EXPECT_TRUE(run.h().errors().empty());
}

TEST(AdLoading, LoadedBannerStaysAndNeedsNoShowCall) {
    AdsRun run;
    run.boot();
    // A replacement would come within about a second of a failure, so 60 s with a single create
    // shows that a filled banner is left alone.
    run.runTo(60);
    EXPECT_EQ(run.recorder.count("banner", "create"), 1u);
    EXPECT_EQ(run.recorder.count("banner", "loaded"), 1u);
    EXPECT_EQ(run.recorder.count("banner", "show"), 0u);
    EXPECT_EQ(run.recorder.count("banner", "destroy"), 0u);
}

// The short delay needs the words "no fill", with the space, anywhere in the message and in any
// case. "nofill" and an empty message count as ordinary failures and wait 30 s.
TEST(AdLoading, InterstitialReloadsAfterADelayThatFollowsTheFailure) {
    const std::pair<const char*, double> cases[] = {
        {"No fill", 10},
        {"NO FILL", 10},
        {"Request Error: No Fill.", 10},
        {"error: nO fIlL from network", 10},
        {"nofill", 30},
        {"Network error", 30},
        {"", 30},
    };
    for (const auto& [message, delay] : cases) {
        SCOPED_TRACE(message);
        AdsRun run;
        run.script->interstitial = {false, message, 0.5};
        run.boot();
        // First load at 5 s, failure at 5.5 s, second load after the delay, then 1 s of margin.
        // For "No fill" that is 16.5 s: loads at 5 and 15.5 s, with a third not due until 26 s.
        // The second failure, at 16 s, also falls inside, so loads are counted exactly but
        // failures and destroys only as a minimum.
        run.runTo(5 + 0.5 + delay + 1);
        auto loads = run.recorder.find("interstitial", "load");
        auto failures = run.recorder.find("interstitial", "failed");
        auto destroys = run.recorder.find("interstitial", "destroy");
        ASSERT_EQ(loads.size(), 2u);
        ASSERT_GE(failures.size(), 1u);
        EXPECT_EQ(failures[0].get("message"), message);
        EXPECT_TRUE(near(loads[0].time, 5));
        ASSERT_GE(destroys.size(), 1u);
        EXPECT_TRUE(near(destroys[0].time, failures[0].time)) << "released at once";
        EXPECT_TRUE(near(loads[1].time, failures[0].time + delay)) << loads[1].time - failures[0].time;
        EXPECT_EQ(run.recorder.count("interstitial", "create"), 1u) << "the same object loads again";
    }
}

TEST(AdLoading, ClosedInterstitialLoadsAgainFiveSecondsLater) {
    AdsRun run;
    run.boot();
    run.runTo(41);
    AdsRun::games(6);
    ASSERT_TRUE(run.script->interstitialOnScreen());
    // The ad stays up for nine seconds before it is closed, so the reload at 55 s can only be
    // measured from the close and not from the moment it was shown.
    run.runTo(50);
    run.script->closeInterstitial();
    run.runTo(60);
    auto closed = run.recorder.find("interstitial", "closed");
    auto destroys = run.recorder.find("interstitial", "destroy");
    auto loads = run.recorder.find("interstitial", "load");
    ASSERT_EQ(closed.size(), 1u);
    ASSERT_EQ(destroys.size(), 1u);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_TRUE(near(destroys[0].time, closed[0].time));
    EXPECT_TRUE(near(loads[1].time, closed[0].time + 5));
    EXPECT_EQ(run.recorder.count("interstitial", "loaded"), 2u);
    // Destroy releases the shown ad but not the object: one create serves both loads.
    EXPECT_EQ(run.recorder.count("interstitial", "create"), 1u);
}

TEST(AdLoading, SecondAdManagerRemovesItselfAndTheFirstKeepsEverything) {
    AdsRun run;
    run.boot();
    game::DisplayAds* first = &run.manager();
    // Past the first interstitial load at 5 s, so a repeated start-up would show up as extra
    // records beside the ones already there.
    run.runTo(6);
    AdsRun::games(4);
    run.h().load("Other");
    EXPECT_EQ(&run.manager(), first) << "kept across the load";
    run.h().load("AdsStart");
    // The start scene brings a second manager; a frame passes before the managers are counted, so
    // that the newcomer can remove itself.
    run.h().step();
    EXPECT_EQ(engine::findAll("AdManager").size(), 1u);
    EXPECT_EQ(&run.manager(), first);
    EXPECT_EQ(run.recorder.count("sdk", "initialize"), 1u) << "start-up does not run again";
    EXPECT_EQ(run.recorder.count("banner", "create"), 1u);
    EXPECT_EQ(run.recorder.count("interstitial", "create"), 1u);
    // The counter kept its four games: two more make the sixth.
    run.runTo(41);
    AdsRun::games(2);
    EXPECT_EQ(run.script->interstitialsShown, 1);
    EXPECT_TRUE(run.h().errors().empty());
}

TEST(AdLoading, GamesWithoutAnAdManagerFindNoInstance) {
    AdsRun run;
    // Loaded directly, without boot(), so the start scene that makes the manager does not run.
    run.h().load("Other");
    EXPECT_FALSE(game::DisplayAds::instance);
    AdsRun::games(6);  // counts, and fails quietly at the missing manager
    EXPECT_TRUE(run.h().errors().empty());
}

TEST(AdLoading, ResultsFromAPlatformThreadRunOnTheMainThread) {
    game::ads::EventQueue queue;
    std::thread::id ranOn;
    std::thread worker([&] { queue.post([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining first makes sure the post has finished, and lets this thread read ranOn without a
    // race. A default-constructed thread id belongs to no thread, so it marks "not run yet".
    worker.join();
    EXPECT_EQ(queue.pending(), 1u);
    EXPECT_EQ(ranOn, std::thread::id()) << "nothing runs before the drain";
    queue.drain();
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    // The whole flow with results posted from a worker thread keeps its timing.
    AdsRun run;
    run.script->resultsFromThread = true;
    run.script->banner.fill = false;
    run.boot();
    run.runTo(3);
    auto failures = run.recorder.find("banner", "failed");
    auto creates = run.recorder.find("banner", "create");
    ASSERT_GE(failures.size(), 2u);
    EXPECT_TRUE(near(creates[1].time, failures[0].time + 1.0));
}

// The first drain runs the two events queued before it, the failing one included, and leaves the
// nested one: ran goes to 2 with one pending, then to 3. If a drain also took what its own
// handlers post, a handler that keeps posting could hold the frame forever.
TEST(AdLoading, EventsPostedWhileDrainingWaitForTheNextDrain) {
    game::ads::EventQueue queue;
    int ran = 0;
    queue.post([&] {
        ++ran;
        // Posted before the throw, so the test also shows that an event survives the failure of
        // the handler that queued it.
        queue.post([&] { ++ran; });
        throw std::runtime_error("a handler fails");
    });
    queue.post([&] { ++ran; });
    AdsRun run;  // drain logs a failing event through the engine
    run.boot();
    queue.drain();
    EXPECT_EQ(ran, 2) << "the failing event does not stop the next";
    EXPECT_EQ(queue.pending(), 1u);
    queue.drain();
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(run.h().errors().size(), 1u);
}

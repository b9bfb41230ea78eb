// SPDX-License-Identifier: MIT
// Interstitial pacing: the play counter (due at 12, +2 a game), the 40 s interval from the
// last shown ad or the ad manager's start, the interstitial's precedence over the video ad,
// and the video ad's result lines.
#include <gtest/gtest.h>

#include "ads_run.h"

using namespace ads_test;
using game::ads::ShowResult;

namespace {

int adsShown(const AdsRun& run) {
    return run.script->interstitialsShown + static_cast<int>(run.script->videosShown.size());
}

}  // namespace

TEST(AdPacing, CounterAndIntervalDecideWhenAnAdIsShown) {
    struct Step {
        double at;     // game time of the calls
        int games;     // DisplayInterstitial(2) calls made then
        int shown;     // ads shown so far, after them
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"five games never show an ad; the sixth does after 40 s", {{41, 5, 0}, {41, 1, 1}}},
        {"before 40 s nothing shows and the counter goes on rising; exactly 40 s passes",
         {{10, 6, 0}, {20, 2, 0}, {39.9, 1, 0}, {40, 1, 1}}},
        {"after an ad the counter starts again from 0", {{40, 6, 1}, {80, 5, 1}, {80, 1, 2}}},
        {"after an ad the next needs 40 s again", {{40, 6, 1}, {79.9, 6, 1}, {80, 1, 2}}},
        {"games spread over time add up", {{1, 2, 0}, {15, 2, 0}, {30, 1, 0}, {45, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRun run;
        run.boot();
        for (const Step& s : c.steps) {
            run.runTo(s.at);
            AdsRun::games(s.games);
            EXPECT_EQ(adsShown(run), s.shown) << "after " << s.games << " games at " << s.at << " s";
            // The child closes the ad at once.
            run.h().step();
            run.script->closeInterstitial();
        }
        EXPECT_TRUE(run.h().errors().empty());
    }
}

TEST(AdPacing, IntervalRunsFromTheAdManagersStart) {
    AdsRun run;
    run.h().load("Other");
    run.runTo(10);
    run.h().load("AdsStart");
    double started = run.h().now();
    EXPECT_EQ(run.recorder.find("sdk", "initialize").at(0).time, started);
    run.runTo(started + 35);
    AdsRun::games(6);
    EXPECT_EQ(run.script->interstitialsShown, 0) << "only 35 s since the ad manager started";
    run.runTo(started + 40);
    AdsRun::games(1);
    EXPECT_EQ(run.script->interstitialsShown, 1);
}

TEST(AdPacing, PacingResetsAtTheShowingNotAtTheClose) {
    AdsRun run;
    run.boot();
    run.runTo(40);
    AdsRun::games(6);
    ASSERT_EQ(run.script->interstitialsShown, 1);
    run.runTo(50);
    AdsRun::games(3);  // played while the ad is up: they count
    run.runTo(60);
    ASSERT_TRUE(run.script->closeInterstitial());
    run.runTo(80);  // 40 s after the showing, 20 s after the close
    AdsRun::games(3);
    EXPECT_EQ(run.script->interstitialsShown, 2);
}

TEST(AdPacing, RaisedCounterWaitsForAnAdToBeReady) {
    AdsRun run;
    run.script->interstitial.fill = false;
    run.boot();
    run.runTo(41);
    AdsRun::games(6);
    run.runTo(45);
    AdsRun::games(3);
    EXPECT_EQ(adsShown(run), 0) << "neither network has an ad";
    run.script->video.fill = true;
    run.runTo(46);
    AdsRun::games(1);
    EXPECT_EQ(run.script->videosShown.size(), 1u) << "the raised counter is still due";
    // Reset at the showing: five more games are not enough, even long after.
    run.script->endVideo(ShowResult::Finished);
    run.runTo(100);
    AdsRun::games(5);
    EXPECT_EQ(run.script->videosShown.size(), 1u);
    AdsRun::games(1);
    EXPECT_EQ(run.script->videosShown.size(), 2u);
}

TEST(AdPacing, LoadedInterstitialComesBeforeTheVideoAd) {
    struct Case {
        bool interstitialFills, videoFills;
        int interstitials;
        size_t videos;
    };
    const Case cases[] = {
        {true, true, 1, 0},
        {true, false, 1, 0},
        {false, true, 0, 1},
        {false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interstitial fills " << c.interstitialFills << ", video fills " << c.videoFills);
        AdsRun run;
        run.script->interstitial.fill = c.interstitialFills;
        run.script->video.fill = c.videoFills;
        run.boot();
        run.runTo(41);
        AdsRun::games(6);
        EXPECT_EQ(run.script->interstitialsShown, c.interstitials);
        EXPECT_EQ(run.script->videosShown.size(), c.videos);
        if (c.videos) {
            EXPECT_EQ(run.script->videosShown[0], "video") << "shown on the placement \"video\"";
        }
    }
}

TEST(AdPacing, VideoResultIsOnlyLogged) {
    const std::pair<ShowResult, const char*> cases[] = {
        {ShowResult::Finished, "Finished"},
        {ShowResult::Skipped, "Skipped"},
        {ShowResult::Failed, "Failed"},
    };
    for (const auto& [result, line] : cases) {
        SCOPED_TRACE(line);
        AdsRun run;
        run.script->interstitial.fill = false;
        run.script->video.fill = true;
        run.boot();
        run.runTo(41);
        AdsRun::games(6);
        ASSERT_EQ(run.script->videosShown.size(), 1u);
        size_t before = run.recorder.records.size();
        ASSERT_TRUE(run.script->endVideo(result));
        run.h().step();
        int lines = 0;
        for (const auto& l : run.h().logs())
            if (l.text == "Finished" || l.text == "Skipped" || l.text == "Failed") {
                ++lines;
                EXPECT_EQ(l.text, line);
            }
        EXPECT_EQ(lines, 1);
        // Nothing follows the result: no new request, no show.
        ASSERT_EQ(run.recorder.records.size(), before + 1);
        EXPECT_EQ(run.recorder.records.back().get("action"), "result");
        // The pacing was reset at the showing, not changed by the result.
        run.runTo(60);
        AdsRun::games(6);
        EXPECT_EQ(run.script->videosShown.size(), 1u);
    }
}

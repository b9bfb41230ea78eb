// SPDX-License-Identifier: MIT
// House ads as a child meets them: the banner strip at the bottom, the interstitial card
// that takes every press until its close button is tapped, and the skippable video card.
// Also the run's ad mode.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <algorithm>
#include <utility>
#include <vector>

#include "ads_run.h"
#include "engine/testing/inspect.h"
#include "engine/ui.h"

using namespace ads_test;

namespace {

bool shown(AdsRun& run, const char* name) {
    engine::ObjectHandle o = run.h().find(name);
    return o.valid() && o->activeInHierarchy();
}

}  // namespace

TEST(HouseAds, BannerStripSitsAtTheBottomInTheSmartBannerHeight) {
    struct Case {
        int width, height, strip;
    };
    // Up to 400 px high 32, up to 720 px 50, above that 90: each edge and the pixel past it.
    const Case cases[] = {{1280, 800, 90}, {960, 600, 50}, {640, 360, 32}, {640, 400, 32},
                          {642, 401, 50},  {1152, 720, 50}, {1154, 721, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        AdsRun run({Network::House, c.width, c.height});
        run.boot();
        run.runTo(0.5);
        EXPECT_FALSE(shown(run, "AdBanner")) << "still loading";
        run.runTo(1);
        ASSERT_TRUE(shown(run, "AdBanner"));
        std::optional<engine::Rect> r = run.h().find("AdBanner")->require<engine::Image>().screenRect();
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->x, 0, 0.01);
        EXPECT_NEAR(r->y, 0, 0.01);
        EXPECT_NEAR(r->w, c.width, 0.01);
        EXPECT_NEAR(r->h, c.strip, 0.01);
        // The strip is kept across loads.
        run.h().load("Other");
        EXPECT_TRUE(shown(run, "AdBanner"));
        EXPECT_TRUE(run.h().errors().empty());
    }
}

TEST(HouseAds, InterstitialTakesEveryPressUntilClosed) {
    AdsRun run({Network::House});
    run.boot();
    run.h().tap({0, 0});
    EXPECT_EQ(run.toy().presses, 1) << "the toy takes presses while no ad is up";
    run.runTo(41);
    AdsRun::games(6);
    run.h().step();
    ASSERT_TRUE(shown(run, "AdClose"));
    for (engine::Vec2 p : {engine::Vec2{0, 0}, engine::Vec2{-6, 3}, engine::Vec2{6, -3}}) run.h().tap(p);
    EXPECT_EQ(run.toy().presses, 1) << "the card takes every press";
    EXPECT_TRUE(shown(run, "AdClose"));
    EXPECT_EQ(run.recorder.count("interstitial", "closed"), 0u);

    run.h().load("Other");  // the card stays over a new scene
    ASSERT_TRUE(shown(run, "AdClose"));
    ASSERT_TRUE(run.h().tapUi("AdClose"));
    run.h().step();
    EXPECT_FALSE(shown(run, "AdInterstitial"));
    EXPECT_EQ(run.recorder.count("interstitial", "closed"), 1u);
    run.runTo(run.h().now() + 7);
    EXPECT_EQ(run.recorder.count("interstitial", "loaded"), 2u) << "the next one is loaded";
    EXPECT_TRUE(run.h().errors().empty());
}

// A card closed, or a video skipped, by a tap: a second tap right after (a double tap)
// reaches nothing of the game under the button; a moment later the game takes taps again.
TEST(HouseAds, AClosingTapIsNotFollowedThroughToTheGame) {
    for (const char* button : {"AdClose", "AdSkip"}) {
        SCOPED_TRACE(button);
        AdsRun run({std::string(button) == "AdSkip" ? Network::HouseVideo : Network::House});
        run.boot();
        run.runTo(41);
        AdsRun::games(6);
        run.h().step();
        ASSERT_TRUE(shown(run, button));
        const std::optional<engine::Vec2> at = engine::testing::uiElementCenter(button);
        ASSERT_TRUE(at.has_value());
        const int before = run.toy().presses;
        run.h().pressScreen(*at);
        run.h().releaseScreen(*at);
        EXPECT_FALSE(shown(run, button));
        run.h().step(6);  // 0.1 s later, the same spot
        run.h().pressScreen(*at);
        run.h().releaseScreen(*at);
        EXPECT_EQ(run.toy().presses, before) << "the second tap of a double tap";
        run.runTo(run.h().now() + game::ads::HouseAds::kHoldAfterClose + 0.05);
        run.h().pressScreen(*at);
        run.h().releaseScreen(*at);
        EXPECT_EQ(run.toy().presses, before + 1) << "a moment later the game takes it";
        EXPECT_TRUE(run.h().errors().empty());
    }
}

// The tap that brings an ad loads a scene, as a game's replay button does: the new game is
// the one that makes the ad due, and its card shows at once.
struct ReplayToy : engine::Behaviour<ReplayToy> {
    void onMouseDown() override {
        engine::loadScene("Other");
        AdsRun::games(1);
    }
};

// A double tap on a button whose first tap brings the ad: the second tap lands on the close
// (or the skip) and closes nothing, so the child sees the ad. After the moment a game's
// buttons wait, the close works.
TEST(HouseAds, TheSecondTapOfTheTapThatBroughtTheAdClosesNothing) {
    for (const char* button : {"AdClose", "AdSkip"}) {
        SCOPED_TRACE(button);
        AdsRun run({std::string(button) == "AdSkip" ? Network::HouseVideo : Network::House});
        run.boot();
        run.runTo(41);
        AdsRun::games(5);
        run.h().find("Toy")->addComponent<ReplayToy>();
        const double firstTap = run.h().now() + run.h().backend().step();
        run.h().tap({0, 0});
        ASSERT_TRUE(shown(run, button)) << "the tap brought the ad";
        run.h().step(4);
        ASSERT_TRUE(run.h().tapUi(button));
        run.h().step();
        EXPECT_TRUE(shown(run, button)) << "the second tap of the double tap";
        EXPECT_EQ(run.recorder.count("interstitial", "closed"), 0u);
        EXPECT_FALSE(run.h().logged("Skipped"));

        run.runTo(firstTap + game::ads::HouseAds::kIgnoreAfterLoadTap);
        ASSERT_TRUE(run.h().tapUi(button));
        run.h().step();
        EXPECT_FALSE(shown(run, button)) << "a tap a moment later closes it";
        EXPECT_TRUE(run.recorder.count("interstitial", "closed") == 1u || run.h().logged("Skipped"));
        EXPECT_TRUE(run.h().errors().empty()) << run.h().errors().front();
    }
}

TEST(HouseAds, VideoCardEndsSkippedOrFinished) {
    struct Case {
        bool skip;
        const char* line;
        bool managerDisabled;  // the SDK still plays the video to its end and reports it
    };
    for (const Case& c : {Case{true, "Skipped", false}, Case{false, "Finished", false}, Case{false, "Finished", true}}) {
        SCOPED_TRACE(testing::Message() << c.line << (c.managerDisabled ? ", manager disabled" : ""));
        AdsRun run({Network::HouseVideo});
        run.boot();
        run.runTo(41);
        AdsRun::games(6);
        run.h().step();
        ASSERT_TRUE(shown(run, "AdSkip"));
        if (c.managerDisabled) run.manager().setEnabled(false);
        if (c.skip) {
            ASSERT_TRUE(run.h().tapUi("AdSkip"));
            run.h().step();
        } else {
            run.runTo(run.h().now() + game::ads::HouseAds::kVideoLength + 0.1);
        }
        EXPECT_FALSE(shown(run, "AdVideo"));
        EXPECT_TRUE(run.h().logged(c.line));
        EXPECT_TRUE(run.h().errors().empty());
    }
}

// A card's pictures (a thousand pixels across) go as it closes, not at the next scene, and
// come back with the next card.
TEST(HouseAds, ACardsPicturesGoWhenItCloses) {
    struct Case {
        Network network;
        const char* picture;        // the card's own
        const char* closer;         // tapped to close it
        const char* closerPicture;  // its picture
    };
    const Case cases[] = {{Network::House, "ui/ad_card", "AdClose", "ui/ad_close"},
                          {Network::HouseVideo, "ui/ad_video", "AdSkip", "ui/ad_skip"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        AdsRun run({c.network});
        auto held = [&](const std::string& picture) {
            for (const auto& [texture, file] : run.h().backend().liveImageFiles())
                if (file.find(picture) != std::string::npos) return true;
            return false;
        };
        run.boot();
        for (int card = 0; card < 2; ++card) {
            SCOPED_TRACE(card == 0 ? "the first card" : "the next card");
            run.runTo(run.h().now() + 41);
            AdsRun::games(6);
            run.h().step();
            ASSERT_TRUE(shown(run, c.closer));
            EXPECT_TRUE(held(c.picture)) << "decoded as it shows";
            run.h().runFor(0.5);  // past the moment a tap on it is not yet taken
            ASSERT_TRUE(run.h().tapUi(c.closer));
            run.h().step(2);
            EXPECT_FALSE(shown(run, c.closer));
            EXPECT_FALSE(held(c.picture)) << "let go as it closed";
            EXPECT_FALSE(held(c.closerPicture));
        }
        EXPECT_TRUE(run.h().errors().empty());
    }
}

// The video card is a moving picture, not a still with a bar: its kite crosses the card while
// the bar fills, and every moving part stays inside the card's frame.
TEST(HouseAds, VideoCardMovesInsideItsFrameWhileItsBarFills) {
    for (auto [w, h] : {std::pair{800, 480}, std::pair{2340, 1080}, std::pair{1024, 768}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        AdsRun run({Network::HouseVideo, w, h});
        run.boot();
        run.runTo(41);
        AdsRun::games(6);
        run.h().step();
        ASSERT_TRUE(shown(run, "AdVideoKite"));
        auto rect = [&](const char* name) { return *run.h().find(name)->require<engine::Image>().screenRect(); };
        std::vector<float> kiteX, bar;
        const double start = run.h().now();
        for (double t : {0.5, 2.0, 4.0}) {
            run.runTo(start + t);
            engine::Rect card = rect("AdVideoCard"), kite = rect("AdVideoKite"), cloud = rect("AdVideoCloud");
            // The card's picture keeps its proportions inside its rect: 1000 x 620.
            float drawnW = std::min(card.w, card.h * 1000 / 620), drawnH = drawnW * 620 / 1000;
            engine::Rect drawn{card.x + (card.w - drawnW) / 2, card.y + (card.h - drawnH) / 2, drawnW, drawnH};
            for (engine::Rect r : {kite, cloud}) {
                EXPECT_GE(r.x, drawn.x);
                EXPECT_GE(r.y, drawn.y);
                EXPECT_LE(r.x + r.w, drawn.x + drawn.w);
                EXPECT_LE(r.y + r.h, drawn.y + drawn.h);
            }
            kiteX.push_back(kite.x);
            bar.push_back(run.h().find("AdVideoProgress")->require<engine::Slider>().value());
        }
        EXPECT_LT(kiteX[0], kiteX[1]);
        EXPECT_LT(kiteX[1], kiteX[2]);
        EXPECT_LT(bar[0], bar[1]);
        EXPECT_LT(bar[1], bar[2]);
        EXPECT_TRUE(run.h().errors().empty());
    }
}

// A child who cannot find the cross is never stuck behind the card: it closes by itself
// after a few seconds, and from a moment after it shows a tap anywhere on it is the cross's.
// Nothing under the card gets those taps, and they open nothing and sound nothing.
TEST(HouseAds, InterstitialClosesByItselfAndByATapAnywhereAfterAMoment) {
    using game::ads::HouseAds;
    struct Case {
        const char* name;
        std::vector<double> taps;  // seconds after the card shows, at the card's middle
        double closesAt;
    };
    for (const Case& c : {Case{"left alone", {}, HouseAds::kCardSelfClose},
                          Case{"tapped early, then after the moment", {0.5, 2.9, 3.1}, 3.1},
                          Case{"tapped early only", {0.2, 1, 2.5}, HouseAds::kCardSelfClose}}) {
        SCOPED_TRACE(c.name);
        AdsRun run({Network::House});
        run.boot();
        run.runTo(41);
        AdsRun::games(6);
        run.h().step();
        ASSERT_TRUE(shown(run, "AdInterstitial"));
        const double shownAt = run.h().now();
        const size_t sounds = run.h().sounds().size();
        const int presses = run.toy().presses;
        for (double t : c.taps) {
            run.runTo(shownAt + t);
            EXPECT_EQ(shown(run, "AdInterstitial"), t <= c.closesAt) << "before the tap at " << t;
            run.h().tap({0, 0});
        }
        if (c.taps.empty() || c.taps.back() < c.closesAt - 0.1) {
            run.runTo(shownAt + c.closesAt - 0.1);
            EXPECT_TRUE(shown(run, "AdInterstitial")) << "just before it closes";
        }
        run.runTo(shownAt + c.closesAt + 0.05);
        EXPECT_FALSE(shown(run, "AdInterstitial"));
        EXPECT_EQ(run.recorder.count("interstitial", "closed"), 1u);
        EXPECT_EQ(run.toy().presses, presses) << "no tap reached the game under the card";
        EXPECT_EQ(run.h().sounds().size(), sounds);
        EXPECT_TRUE(run.h().urls().empty());
        run.runTo(run.h().now() + 7);
        EXPECT_EQ(run.recorder.count("interstitial", "loaded"), 2u) << "the next one is loaded";
        EXPECT_TRUE(run.h().errors().empty());
    }
}

TEST(HouseAds, BannerHidesAndShowsAgain) {
    AdsRun run({Network::House});
    run.boot();
    run.runTo(1);
    ASSERT_TRUE(shown(run, "AdBanner"));
    run.manager().HideAdmobBanner();
    run.h().step();
    EXPECT_FALSE(shown(run, "AdBanner"));
    run.runTo(5);
    EXPECT_FALSE(shown(run, "AdBanner")) << "nothing in the app shows it again by itself";
    run.manager().ShowAdmobBanner();
    run.h().step();
    EXPECT_TRUE(shown(run, "AdBanner"));
    EXPECT_EQ(run.recorder.count("banner", "create"), 1u) << "the same banner";
    EXPECT_TRUE(run.h().errors().empty());
}

TEST(HouseAds, NoFillFailsEveryLoadWithANoFillMessage) {
    AdsRun run({Network::HouseNoFill});
    run.boot();
    run.runTo(20);
    EXPECT_FALSE(shown(run, "AdBanner"));
    auto failures = run.recorder.find("interstitial", "failed");
    auto loads = run.recorder.find("interstitial", "load");
    ASSERT_GE(failures.size(), 1u);
    ASSERT_GE(loads.size(), 2u);
    EXPECT_TRUE(near(loads[1].time, failures[0].time + 10)) << "a no-fill message";
    EXPECT_GE(run.recorder.count("banner", "failed"), 5u);
    run.runTo(41);
    AdsRun::games(6);
    EXPECT_EQ(run.recorder.count("video", "show"), 0u) << "no video is ready either";
}

TEST(AdMode, NamesAndTheAdManagerTheyMake) {
    EXPECT_EQ(game::parseAdMode("house"), game::AdMode::House);
    EXPECT_EQ(game::parseAdMode("nofill"), game::AdMode::NoFill);
    EXPECT_EQ(game::parseAdMode("off"), game::AdMode::Off);
    for (const char* bad : {"", "House", "none", "no-fill", "off "}) EXPECT_EQ(game::parseAdMode(bad), std::nullopt) << bad;

    struct Case {
        game::AdMode mode;
        bool manager;
    };
    for (const Case& c : {Case{game::AdMode::House, true}, Case{game::AdMode::NoFill, true}, Case{game::AdMode::Off, false}}) {
        engine::testing::HarnessOptions o;
        o.resetStatics = game::resetAdStatics;
        o.assetRoot = NUMBERS_ASSETS;
        o.scenes.push_back({"Start", [] { game::addAdManager(); }, {}, {}});
        engine::testing::Harness h(o);
        game::setAdMode(c.mode);
        h.boot();
        EXPECT_EQ(h.find("AdManager").valid(), c.manager);
        EXPECT_EQ(static_cast<bool>(game::DisplayAds::instance), c.manager);
    }
    game::resetAdStatics();
    EXPECT_EQ(game::adMode(), game::AdMode::House);
}

// SPDX-License-Identifier: MIT
// Tapping in the pop scene: a balloon pops and is gone 0.1 s later, a rocket launches, a fruit
// splashes into its own splash and fades, each losing its collider on the first tap; a tap on
// nothing does nothing; fruit go at the bottom threshold.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "game/app/button_bounce.h"
#include "game/pop/fall.h"
#include "pop_game.h"

namespace {

using namespace pop_test;

// Plays the pop scene on the harness and judges each tap by the sounds it makes, the state of the
// touched copy's components and the time at which the copy goes. A test builds a Pop for a
// pattern, runs it until copies are up, takes a target and notes the next frame number before
// pressing, so that only sounds from the press onward count. Copies can be destroyed during a
// step, so handles are checked with valid() again after stepping, and component references are
// used only while their copy lives.
TEST(PopTap, ATapOnNothingPlaysNothingAndRemovesNothing) {
    for (int pattern : {1, 2}) {  // the balloon handler and the other one
        SCOPED_TRACE("pattern " + std::to_string(pattern));
        Pop p(pattern);
        p.h.runFor(3);
        Vec2 open = openPoint();
        long long from = engine::frameCount() + 1;
        CopyWatch watch;
        watch.look();
        p.h.tap(open);
        // Each wait outlasts the removal a wrong hit would start: 0.1 s for a balloon, 6 s for the
        // other handler.
        watch.runFor(p.h, pattern == 1 ? 0.5 : 6.5);
        EXPECT_TRUE(p.h.soundsSince(from).empty());
        // The only copies gone are those that rose out of the top of the view.
        for (const CopyWatch::Seen& s : watch.gone) EXPECT_GT(s.bottom, viewTop() - 0.2f);
        for (ObjectHandle c : copies()) {
            if (auto* poly = c->getComponent<engine::PolygonCollider2D>()) {
                EXPECT_TRUE(poly->enabled());
            }
            // A launched rocket has a gravity scale of -4, while an untouched balloon floats at
            // -0.025 and a fruit has 0, so anything at or below -1 was set off by the tap.
            if (auto* body = c->getComponent<engine::Rigidbody2D>()) {
                EXPECT_GT(body->gravityScale, -1);
            }
        }
    }
}

TEST(PopTap, ABalloonPopsAndGoesATenthOfASecondLaterAndASecondTapPopsAgain) {
    Pop p(4);
    p.h.runFor(2);
    Target t = shownCopy({0, 0.35f});
    ASSERT_TRUE(t.copy.valid());
    long long from = engine::frameCount() + 1;
    // Press and release are given separately so that the clock can be read right after the frame
    // that took the press, before the release uses up more time.
    p.h.press(t.point);
    const double tapped = p.h.now();
    EXPECT_EQ(p.soundsSince(from, "sfx/pop_"), 1u);
    EXPECT_EQ(p.h.soundsSince(from).size(), 1u);
    p.h.release(t.point);
    ASSERT_TRUE(t.copy.valid()) << "still there within its 0.1 s";
    // The balloon has risen since the first press, so the point is worked out again from its
    // present position with the same 0.35 offset.
    p.h.press(t.copy->position().xy() + Vec2{0, 0.35f});
    EXPECT_EQ(p.soundsSince(from, "sfx/pop_"), 2u) << "a second tap in time pops again";
    p.h.release(t.point);
    // Time runs from the first press. Removal falls on a whole frame, so the lower bound allows
    // only for rounding and the upper one for two frames more.
    double gone = p.stepUntilGone(t.copy, tapped, 1);
    EXPECT_GE(gone, 0.1 - 1e-9);
    EXPECT_LE(gone, 0.1 + 2 * kFrame);
    EXPECT_TRUE(p.h.errors().empty());
}

// The kite is not a copy of any template and has nothing but a box collider, yet it must get the
// same sound and delayed removal as a balloon.
TEST(PopTap, InTheBalloonGameAnyColliderIsPopped) {
    Pop p(1);
    ObjectHandle kite = engine::createObject("Kite");
    kite->setPosition({-6.5f, 3, -9.9f});
    kite->addComponent<engine::BoxCollider2D>().size = {1, 1};
    p.h.step();
    long long from = engine::frameCount() + 1;
    p.h.tap({-6.5f, 3});
    EXPECT_EQ(p.soundsSince(from, "sfx/pop_"), 1u);
    // The clock is read after the whole tap, so the start is set two frames back to stand near the
    // press.
    EXPECT_GE(p.stepUntilGone(kite, p.h.now() - kFrame * 2, 1), 0.1 - 1e-9);
}

TEST(PopTap, ATappedRocketLaunchesOnceAndGoesOnceWhollyAboveTheView) {
    Pop p(2);
    p.h.runFor(2.5);
    Target t = shownCopy();
    ASSERT_TRUE(t.copy.valid());
    auto& anim = t.copy->require<engine::Animator>();
    auto& body = t.copy->require<engine::Rigidbody2D>();
    EXPECT_FALSE(anim.enabled()) << "the flame is held until the tap";
    EXPECT_FLOAT_EQ(body.velocity.y, 3);
    // Kept only for the failure message further down, to tell which frame the flame was held on.
    const std::string flame = t.copy->child("Flame")->require<engine::SpriteRenderer>().sprite.name();
    long long from = engine::frameCount() + 1;
    p.h.press(t.point);
    const double tapped = p.h.now();
    EXPECT_EQ(p.soundsSince(from, "sfx/rocket"), 1u);
    EXPECT_FALSE(t.copy->require<engine::PolygonCollider2D>().enabled());
    EXPECT_TRUE(anim.enabled());
    EXPECT_FLOAT_EQ(body.gravityScale, -4);
    p.h.release(t.point);

    // It can no longer be hit, and it speeds upward with its flame running.
    EXPECT_NE(hitAt(t.copy->position().xy()), t.copy);
    const float y = t.copy->position().y;
    std::set<std::string> flames;
    // (0.3 s: soon after, it is out of the view and gone.)
    for (int i = 0; i < 18; ++i) {
        p.h.step();
        ASSERT_TRUE(t.copy.valid());
        flames.insert(t.copy->child("Flame")->require<engine::SpriteRenderer>().sprite.name());
    }
    // Gravity of -4 x 9.81 speeds it up by 39.24 a second: after 0.3 s it should be near 3 + 11.8
    // = 14.8. The bound counts only 0.25 s, about 12.8, to leave slack.
    EXPECT_GT(body.velocity.y, 3 + 4 * 9.81f * 0.25f);
    // The 0.9 is the steady rise, 3 x 0.3 s; the 1.5 is a little less than the 1.77 that the
    // acceleration adds (half of 39.24 x 0.09).
    EXPECT_GT(t.copy->position().y, y + 0.9f + 1.5f);
    EXPECT_EQ(flames.size(), 4u) << "the flame runs through its four frames; it was held on " << flame;

    // Its flight takes it out of the top of the view long before its 6 s removal: it goes in
    // the first frame in which it is wholly above the view, and is in view until then.
    float lastBottom = bottomOf(t.copy), lastSpeed = body.velocity.y;
    // The limit of 7 s lies past the 6 s removal, so the loop ends even if the rocket is not taken
    // at the top.
    while (t.copy.valid() && p.h.now() - tapped < 7) {
        // Bottom and speed are saved before each step, because neither can be read once the copy
        // is gone; after the loop they hold its last living frame.
        lastBottom = bottomOf(t.copy);
        lastSpeed = body.velocity.y;
        EXPECT_LE(lastBottom, viewTop());
        p.h.step();
    }
    EXPECT_FALSE(t.copy.valid());
    // Well short of 6 s, which shows that the view's edge removed it and not the timer.
    EXPECT_LT(p.h.now() - tapped, 3);
    // In its last living frame the bottom edge must be within two frames' travel of the top, so it
    // did not vanish early.
    EXPECT_GT(lastBottom, viewTop() - lastSpeed * 2 * static_cast<float>(kFrame));
}

// The alpha of a tapped fruit at each change: 1 s after the tap, then every 0.15 s.
struct Fade {
    // Seconds since the tap, then the alpha after that change.
    std::vector<std::pair<double, float>> steps;
};

TEST(PopTap, ATappedFruitSplashesByItsNameFadesInTwentyStepsAndGoesSixSecondsLater) {
    Pop p(3);
    p.h.runFor(1.5);
    Target t = shownCopy();
    ASSERT_TRUE(t.copy.valid());
    auto& sr = t.copy->require<engine::SpriteRenderer>();
    const std::string fruit = sr.sprite.name();
    // The part after the last slash: "pop/fruit/3" gives "3", and the splash must then be
    // "pop/fruit_splash/3".
    const std::string number = fruit.substr(fruit.rfind('/') + 1);
    // Read before the press, since the splash starts from scale 0 and has to grow back to this
    // size.
    const float scale = t.copy->localScale().x;
    long long from = engine::frameCount() + 1;
    p.h.press(t.point);
    const double tapped = p.h.now();
    EXPECT_EQ(p.soundsSince(from, "sfx/splash_"), 1u);
    EXPECT_FALSE(t.copy->require<engine::PolygonCollider2D>().enabled());
    EXPECT_EQ(sr.sortingOrder, 3);
    EXPECT_EQ(sr.sprite.name(), "pop/fruit_splash/" + number) << "fruit " << fruit;
    EXPECT_FLOAT_EQ(t.copy->require<engine::Rigidbody2D>().velocity.y, 0);
    EXPECT_FLOAT_EQ(t.copy->localScale().x, 0) << "the splash grows in";
    p.h.release(t.point);
    const float y = t.copy->position().y;
    p.h.runFor(0.3);
    EXPECT_FLOAT_EQ(t.copy->localScale().x, scale);
    EXPECT_FLOAT_EQ(t.copy->position().y, y) << "stopped";
    EXPECT_NE(hitAt(t.copy->position().xy()), t.copy) << "a second tap cannot reach it";

    Fade fade;
    // Sampling starts about 0.3 s after the tap, ahead of the first change at 1 s, so no step is
    // missed.
    float last = sr.color.a;
    while (t.copy.valid()) {
        p.h.step();
        // The step may have removed the copy, and sr refers to a component of it, so this must
        // come before the colour is read.
        if (!t.copy.valid()) break;
        // The assignment inside the pair also updates last, so each alpha is recorded once.
        if (sr.color.a != last) fade.steps.push_back({p.h.now() - tapped, last = sr.color.a});
        ASSERT_LT(p.h.now() - tapped, 7);
    }
    ASSERT_EQ(fade.steps.size(), 20u);
    for (size_t i = 0; i < fade.steps.size(); ++i) {
        // Step 0 comes at 1.0 s and step 19 at 1.0 + 2.85 = 3.85 s, with alpha going from 0.95
        // down to 0.
        EXPECT_NEAR(fade.steps[i].first, 1.0 + 0.15 * static_cast<double>(i), 2 * kFrame) << "step " << i;
        EXPECT_NEAR(fade.steps[i].second, 0.95f - 0.05f * static_cast<float>(i), 1e-5f) << "step " << i;
    }
    // The tolerance above would let a faint trace through; the last alpha has to be zero or below.
    // The copy then stays, unseen, until 6 s.
    EXPECT_LE(fade.steps.back().second, 0);
    EXPECT_NEAR(p.h.now() - tapped, 6, 2 * kFrame);
}

TEST(PopTap, AFruitWhoseSpriteIsNotANumberStopsAfterTheGrowAndDoesNotFade) {
    Pop p(6);
    p.h.runFor(1.5);
    Target t = shownCopy();
    ASSERT_TRUE(t.copy.valid());
    auto& sr = t.copy->require<engine::SpriteRenderer>();
    // Swapped before the tap, so the handler finds "balloon_3" where it looks for a number.
    sr.sprite = engine::Sprite::load("pop/balloon_3");
    p.h.tap(t.point);
    EXPECT_FALSE(t.copy->require<engine::PolygonCollider2D>().enabled());
    EXPECT_FLOAT_EQ(t.copy->require<engine::Rigidbody2D>().velocity.y, 0);
    // Four seconds is past the 3.85 s at which a fade would have ended, but short of the 6 s
    // removal, so the copy can still be read.
    p.h.runFor(4);
    EXPECT_EQ(sr.sprite.name(), "pop/balloon_3");
    EXPECT_FLOAT_EQ(sr.color.a, 1);
    EXPECT_FLOAT_EQ(t.copy->localScale().x, 1.15f);
    EXPECT_TRUE(p.h.errors().empty());
}

// The index is the number less one, and it must lie within the count given: with 4 splashes, "4"
// gives 3 while "5" and "0" give -1. The whole last part has to be a number, so "3a" is refused,
// and a name without a slash is taken as it is.
TEST(PopTap, TheSplashOfAFruitSpriteIsFoundByItsNumber) {
    struct Case {
        const char* name;
        int index;
    };
    for (Case c : {Case{"pop/fruit/3", 2}, Case{"pop/fruit/1", 0}, Case{"4", 3}, Case{"pop/fruit/5", -1},
                   Case{"pop/fruit/0", -1}, Case{"pop/fruit/apple", -1}, Case{"pop/fruit/3a", -1},
                   Case{"pop/fruit/-1", -1}, Case{"pop/fruit/", -1}, Case{"", -1}})
        EXPECT_EQ(game::fall::splashIndex(c.name, 4), c.index) << c.name;
}

TEST(PopTap, AFruitTemplateNotNamedFallGetsNoSoundOrSplashButIsStillRemovedSixSecondsLater) {
    Pop p(7, [](game::Spawner& r) { r.fruit->setName("Apple"); });
    p.h.runFor(1.5);
    Target t = shownCopy();
    ASSERT_TRUE(t.copy.valid());
    ASSERT_EQ(t.copy->name(), "Apple(Clone)");
    const std::string fruit = t.copy->require<engine::SpriteRenderer>().sprite.name();
    long long from = engine::frameCount() + 1;
    p.h.press(t.point);
    const double tapped = p.h.now();
    // Held in place, so its removal is the tap's, not the bottom edge's.
    t.copy->require<engine::Rigidbody2D>().velocity = {0, 0};
    p.h.release(t.point);
    EXPECT_TRUE(p.h.soundsSince(from).empty());
    EXPECT_EQ(t.copy->require<engine::SpriteRenderer>().sprite.name(), fruit);
    EXPECT_TRUE(t.copy->require<engine::PolygonCollider2D>().enabled());
    double gone = p.stepUntilGone(t.copy, tapped, 7);
    EXPECT_GE(gone, 6 - 1e-9);
    EXPECT_LE(gone, 6 + 2 * kFrame);
}

TEST(PopFall, AnUntappedFruitFallsAtThreeAndGoesInTheFirstFrameAtTheThreshold) {
    Pop p(3);
    ObjectHandle first = copies().front();
    p.h.runUntil([&] { return first->activeSelf(); }, 1);
    p.h.step(2);
    auto& body = first->require<engine::Rigidbody2D>();
    EXPECT_FLOAT_EQ(body.velocity.y, -3);
    EXPECT_FLOAT_EQ(body.gravityScale, 0);
    // Comes to -2.
    const float threshold = -(5 - 3.0f);
    float y = first->position().y;
    while (first.valid()) {
        // Saved before the step, as the position cannot be read after the frame that removes the
        // fruit.
        y = first->position().y;
        p.h.step();
        ASSERT_LT(p.h.now(), 5);
    }
    EXPECT_GT(y, threshold) << "it was above the threshold in the frame before";
    // One frame's fall at speed 3 is 3 x kFrame; taking it from the last height seen must reach
    // the threshold, or the fruit went too soon.
    EXPECT_LE(y - 3 * kFrame, threshold + 1e-4f) << "and would have reached it in the frame it went";
}

TEST(PopFloat, BalloonsFloatUpWithASlightPullAndRocketsRiseSteadily) {
    {
        // Each half has its own block, so the first game is torn down before the second is built.
        Pop p(1);
        ObjectHandle b = copies().front();
        p.h.runUntil([&] { return b->activeSelf(); }, 1);
        p.h.step();
        auto& body = b->require<engine::Rigidbody2D>();
        EXPECT_FLOAT_EQ(body.gravityScale, -0.025f);
        const float v0 = body.velocity.y;
        // One frame of pull may already be in the speed, hence a near match and not an exact one.
        EXPECT_NEAR(v0, 3, 0.01f);
        p.h.runFor(2);
        // The pull adds 0.025 x 9.81 = 0.245 a second, so about 0.49 over the 2 s.
        EXPECT_NEAR(body.velocity.y, v0 + 0.025f * 9.81f * 2, 0.01f);
    }
    {
        Pop p(5);
        ObjectHandle r = copies().front();
        p.h.runUntil([&] { return r->activeSelf(); }, 1);
        p.h.step();
        const float y = r->position().y;
        p.h.runFor(2);
        // Speed 3 for 2 s with no pull gives 6.
        EXPECT_NEAR(r->position().y - y, 6, 0.06f);
        EXPECT_FALSE(r->require<engine::Animator>().enabled());
    }
}

// The corner buttons take their presses first: a balloon floating under Home stays whole
// while the tap goes home, and a tap just beside the button pops it.
TEST(PopTap, ATapOnACornerButtonOverABalloonIsTheButtonsAlone) {
    for (bool onButton : {true, false}) {
        SCOPED_TRACE(onButton ? "on Home" : "beside Home");
        Pop p(1);
        p.h.runFor(2);  // the buttons have faded in; balloons are up
        Target t = shownCopy();
        ASSERT_TRUE(t.copy.valid());
        engine::Rect home = *engine::find("HomeButton")->require<engine::Image>().screenRect();
        // Beside: below the button, clear of its hit margin.
        Vec2 screen = onButton ? home.center() : Vec2{home.center().x, home.y - home.h};
        Vec2 world = engine::Camera::main()->screenToWorldPoint({screen.x, screen.y, 0}).xy();
        // Stopped so that it does not float away from the point between being placed and being
        // pressed.
        if (auto* body = t.copy->getComponent<engine::Rigidbody2D>()) body->velocity = {};
        t.copy->setPosition({world.x, world.y, t.copy->position().z});
        ASSERT_EQ(hitAt(world), t.copy) << "the balloon is under the tap";

        long long from = engine::frameCount() + 1;
        // Pressed in screen pixels, the space the button's rect is given in.
        p.h.pressScreen(screen);
        p.h.releaseScreen(screen);
        EXPECT_EQ(p.soundsSince(from, "sfx/pop_"), onButton ? 0u : 1u);
        if (onButton) {
            // Checked before the next step, in which the scene changes to the menu.
            ASSERT_TRUE(t.copy.valid());
            p.h.step();
            EXPECT_EQ(engine::activeSceneName(), "MenuScene") << "the tap went home";
        } else {
            p.h.runFor(game::pop::kBalloonRemoval + 2 * kFrame);
            EXPECT_EQ(engine::activeSceneName(), "PopScene");
            EXPECT_FALSE(t.copy.valid()) << "popped";
        }
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(p.h.errors().empty()) << p.h.errors().front();
    }
}

// Once the sky has emptied, no tap goes unanswered: a tap anywhere on it makes a small burst
// and a soft glint where it lands, and the new-game button swells again. While copies still
// come, a tap on open sky makes none; a press on the new-game button is its own; left alone,
// the scene comes to rest again.
TEST(PopTap, OnTheEmptySkyATapSparklesWhereItLandsAndTheNewGameButtonSwellsAgain) {
    Pop p(1);
    auto bursts = [&] { return std::count(p.h.spawned().begin(), p.h.spawned().end(), "TapSparkles(Clone)"); };
    auto glintsSince = [&](long long from) {
        size_t n = 0;
        for (const auto& s : p.h.soundsSince(from)) n += s.clip == "sfx/twinkle";
        return n;
    };
    p.h.runFor(3);
    long long from = engine::frameCount() + 1;
    p.h.tap(openPoint());
    p.h.step();
    EXPECT_EQ(bursts(), 0) << "none while the copies come";
    EXPECT_EQ(glintsSince(from), 0u);

    ObjectHandle replay = engine::find("ReplayButton");
    auto& bounce = replay->require<game::ButtonBounce>();
    const Vec3 rest = replay->localScale();
    ASSERT_TRUE(p.h.runUntil([&] { return bounce.pulsing(); }, 60)) << "the sky empties";
    int taps = 0;
    // One tap during the invitation's swells, then taps on the still scene after them.
    for (Vec2 at : {Vec2{-5, 2}, Vec2{3, -3}, Vec2{-1, 0.5f}}) {
        SCOPED_TRACE("tap " + std::to_string(taps + 1));
        if (taps > 0) {
            ASSERT_TRUE(p.h.runUntil([&] { return !bounce.pulsing(); }, 8));
            EXPECT_EQ(replay->localScale(), rest) << "at rest before the tap";
        }
        from = engine::frameCount() + 1;
        p.h.tap(at);
        ++taps;
        EXPECT_EQ(bursts(), taps);
        std::vector<ObjectHandle> made = engine::findAll("TapSparkles(Clone)");
        ASSERT_FALSE(made.empty());
        EXPECT_LT((made.back()->position().xy() - at).length(), 1e-3f) << "where the finger lands";
        EXPECT_EQ(glintsSince(from), 1u);
        EXPECT_TRUE(bounce.pulsing());
        float biggest = 0;
        for (int k = 0; k < 40; ++k) {
            p.h.step();
            biggest = std::max(biggest, replay->localScale().x / rest.x);
        }
        EXPECT_GT(biggest, 1.03f) << "the button swells";
    }
    // Left alone, the bursts go and the button comes to rest: nothing is left to draw.
    ASSERT_TRUE(p.h.runUntil([&] { return !bounce.pulsing(); }, 3));
    p.h.runFor(1.5);
    EXPECT_TRUE(engine::findAll("TapSparkles(Clone)").empty());
    EXPECT_EQ(replay->localScale(), rest);
    EXPECT_EQ(bursts(), taps);

    ASSERT_TRUE(p.h.tapUi("ReplayButton"));
    p.h.step(2);
    EXPECT_EQ(p.h.events("pop").size(), 2u) << "a new game";
    EXPECT_EQ(bursts(), taps) << "a press on the button is the button's alone";
    EXPECT_TRUE(p.h.errors().empty()) << p.h.errors().front();
}

}  // namespace

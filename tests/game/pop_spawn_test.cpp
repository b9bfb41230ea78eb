// SPDX-License-Identifier: MIT
// The pop scene's stream of copies: the pattern picks the template, the count, the height and
// the tap handler; copies spread across the view and over depth, one every 0.25 s, hidden for
// 0.25 s and then growing in; and the scene is reached, replayed and left by its buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/app.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "game/app/button_bounce.h"
#include "pop_game.h"

namespace {

using namespace pop_test;
using game::pop::Kind;

struct PatternCase {
    int pattern;
    Kind kind;
    int copies;
    const char* copyName;
    float y;  // with a camera half-height of 5
    const char* spritePrefix;
};

TEST(PopSpawn, EachPatternMakesItsCopiesAtItsHeightAcrossTheViewOneEveryQuarterSecond) {
    const PatternCase cases[] = {
        {1, Kind::Balloon, 80, "Balloon(Clone)", -2, "pop/balloon_"},
        {2, Kind::Rocket, 80, "Rocket(Clone)", -2, "pop/rocket_"},
        {3, Kind::Fruit, 120, "Fall(Clone)", 5, "pop/fruit/"},
        {4, Kind::Balloon, 80, "Balloon(Clone)", -2, "pop/balloon_"},
        {5, Kind::Rocket, 80, "Rocket(Clone)", -2, "pop/rocket_"},
        {6, Kind::Fruit, 120, "Fall(Clone)", 5, "pop/fruit/"},
        {7, Kind::Fruit, 120, "Fall(Clone)", 5, "pop/fruit/"},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE("pattern " + std::to_string(c.pattern));
        const game::pop::Pattern row = game::pop::patternOf(c.pattern);
        EXPECT_EQ(row.kind, c.kind);
        EXPECT_EQ(row.copies, c.copies);
        EXPECT_EQ(row.balloonTaps, c.kind == Kind::Balloon) << "balloons pop; the others launch or splash";

        Pop p(c.pattern);
        game::Spawner& r = spawner();
        EXPECT_EQ(r.currentPattern(), c.pattern);
        EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize, 5);
        EXPECT_FLOAT_EQ(r.risingY(), -2);
        const float left = r.leftEdge();
        EXPECT_NEAR(left, -5 * 16.0f / 9, 1e-4f);
        // The copies shown 10 s in hang under the spawner and wear one of their family's
        // sprites (rising ones are gone once above the view, fruit below it).
        p.h.runFor(10);
        std::set<std::string> looks;
        for (ObjectHandle o : copies()) {
            EXPECT_EQ(o->name(), c.copyName);
            const std::string& sprite = o->require<engine::SpriteRenderer>().sprite.name();
            EXPECT_EQ(sprite.rfind(c.spritePrefix, 0), 0u) << sprite;
            looks.insert(sprite);
        }
        EXPECT_GE(looks.size(), 3u) << "the sprite is drawn afresh for each copy";
        p.h.runFor(21);

        std::vector<Record::Spawn> made;
        for (const Record::Spawn& s : p.record.spawns)
            if (s.name.find("(Clone)") != std::string::npos) made.push_back(s);
        ASSERT_EQ(made.size(), static_cast<size_t>(c.copies));
        float minX = 0, maxX = 0;
        for (size_t k = 0; k < made.size(); ++k) {
            const Record::Spawn& s = made[k];
            EXPECT_EQ(s.name, c.copyName);
            EXPECT_FLOAT_EQ(s.at.y, c.y);
            EXPECT_GE(s.at.x, left);
            EXPECT_LE(s.at.x, -left);
            EXPECT_GE(s.at.z, -9.5f);
            EXPECT_LE(s.at.z, -0.5f);
            EXPECT_NEAR(s.time - made[0].time, 0.25 * static_cast<double>(k), 1e-6) << "copy " << k;
            minX = std::min(minX, s.at.x);
            maxX = std::max(maxX, s.at.x);
        }
        EXPECT_LT(minX, 0.8f * left) << "copies reach across the whole view";
        EXPECT_GT(maxX, -0.8f * left);

        p.h.runFor(2);
        size_t after = 0;
        for (const Record::Spawn& s : p.record.spawns) after += s.name == c.copyName;
        EXPECT_EQ(after, static_cast<size_t>(c.copies)) << "the stream ends after its last copy";
    }
}

TEST(PopSpawn, ACopyIsHiddenForAQuarterSecondThenGrowsInWithACubicEaseOut) {
    Pop p(1);
    ASSERT_FALSE(copies().empty());
    ObjectHandle first = copies().front();
    const double made = p.record.spawns.front().time;
    const float full = 1.15f;
    EXPECT_FLOAT_EQ(first->localScale().x, full) << "the copy keeps the template's scale";
    while (!first->activeSelf()) {
        ASSERT_LT(p.h.now() - made, 0.3) << "shown 0.25 s after it is made";
        EXPECT_EQ(hitAt(first->position().xy() + Vec2{0, 0.3f}), ObjectHandle{}) << "a hidden copy cannot be hit";
        p.h.step();
    }
    EXPECT_NEAR(p.h.now() - made, 0.25, kFrame + 1e-6);
    const double shown = p.h.now();
    EXPECT_FLOAT_EQ(first->localScale().x, 0) << "it starts from nothing";
    // Cubic ease-out: ahead of a straight line all the way, full size at 0.5 s.
    while (p.h.now() - shown < 0.5 - 1e-9) {
        p.h.step();
        float t = static_cast<float>(std::min(1.0, (p.h.now() - shown) / 0.5));
        EXPECT_NEAR(first->localScale().x, full * engine::ease(engine::Ease::CubicOut, t), 1e-3f);
        EXPECT_GE(first->localScale().x, full * t - 1e-4f);
    }
    p.h.step(2);
    EXPECT_FLOAT_EQ(first->localScale().x, full);
    EXPECT_FLOAT_EQ(first->localScale().z, 1);
}

TEST(PopSpawn, ReplayDrawsANewGameAndHomeAndBackLeaveForTheMenu) {
    game::testing::GameHarnessOptions o;
    o.firstScene = "PopScene";
    game::testing::GameHarness h(o);
    ASSERT_TRUE(h.startUp());
    ASSERT_EQ(engine::activeSceneName(), "PopScene");
    EXPECT_EQ(h.events("pop").size(), 1u);
    ObjectHandle before = spawnerObject();
    h.runFor(1.5);  // the buttons have faded in
    ASSERT_TRUE(h.tapUi("ReplayButton"));
    h.step(2);
    EXPECT_EQ(engine::activeSceneName(), "PopScene");
    EXPECT_FALSE(before.valid()) << "the scene was loaded again";
    ASSERT_EQ(h.events("pop").size(), 2u) << "and drew its pattern again";
    std::set<std::string> drawn;
    // Every load draws from all seven patterns.
    for (int load = 0; load < 30; ++load) {
        h.runFor(0.1);
        engine::loadScene("PopScene");
        h.step(2);
    }
    for (const auto& e : h.events("pop")) drawn.insert(e.field("pattern"));
    EXPECT_EQ(drawn.size(), 7u);

    h.runFor(1.5);
    ASSERT_TRUE(h.tapUi("HomeButton"));
    h.step(2);
    EXPECT_EQ(engine::activeSceneName(), "MenuScene");
    h.settle();
    ASSERT_TRUE(h.tapUi("PopButton"));
    h.step(2);
    ASSERT_EQ(engine::activeSceneName(), "PopScene");
    h.settle();
    h.back();
    h.step(2);
    EXPECT_EQ(engine::activeSceneName(), "MenuScene");
    EXPECT_TRUE(h.errors().empty());
}

// The sky empties some 20 to 30 s into a game. From the moment every copy has left the view
// (gone or drawn wholly outside it), and not before, the new-game button pulses gently; a
// press ends the pulse.
TEST(PopSpawn, OnceEveryCopyHasLeftTheViewReplayPulsesUntilPressed) {
    for (int pattern : {1, 2, 3}) {  // balloons and rockets rise out, fruit fall out
        SCOPED_TRACE("pattern " + std::to_string(pattern));
        Pop p(pattern);
        engine::ObjectHandle replay = engine::find("ReplayButton");
        auto& bounce = replay->require<game::ButtonBounce>();
        const engine::Vec3 rest = replay->localScale();
        engine::Camera& cam = *engine::Camera::main();
        const Vec3 low = cam.viewportToWorldPoint({0, 0, 0}), high = cam.viewportToWorldPoint({1, 1, 0});
        auto anyInView = [&] {
            for (ObjectHandle c : copies()) {
                if (!c->activeInHierarchy()) continue;
                for (const engine::SpriteRenderer* r : c->getComponentsInChildren<engine::SpriteRenderer>()) {
                    engine::Rect b = r->bounds();
                    if (b.x < high.x && b.x + b.w > low.x && b.y < high.y && b.y + b.h > low.y) return true;
                }
            }
            return false;
        };
        const int copiesOfTheGame = game::pop::patternOf(pattern).copies;
        bool early = false;
        ASSERT_TRUE(p.h.runUntil(
            [&] {
                if (bounce.pulsing() && (anyInView() || static_cast<int>(p.record.spawns.size()) < copiesOfTheGame))
                    early = true;
                return bounce.pulsing();
            },
            60));
        EXPECT_FALSE(early) << "no pulse while a copy is still to come or in view";
        EXPECT_GE(p.h.now(), copiesOfTheGame * game::pop::kSpawnSeconds);

        float biggest = 0, smallest = 10;
        for (int k = 0; k < 80; ++k) {
            p.h.step();
            biggest = std::max(biggest, replay->localScale().x / rest.x);
            smallest = std::min(smallest, replay->localScale().x / rest.x);
        }
        EXPECT_GT(biggest, 1.05f) << "a gentle swell";
        EXPECT_LT(biggest, 1.15f);
        EXPECT_LT(smallest, 1.01f) << "and back";

        // A press ends it; the release is the button's ordinary tap.
        engine::Vec2 at = replay->require<engine::Image>().screenRect()->center();
        p.h.pressScreen(at);
        EXPECT_FALSE(bounce.pulsing());
        p.h.releaseScreen(at);
        p.h.step(2);
        EXPECT_EQ(p.h.events("pop").size(), 2u) << "a new game";
        EXPECT_TRUE(p.h.errors().empty()) << p.h.errors().front();
    }
}

}  // namespace

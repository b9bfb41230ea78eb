// SPDX-License-Identifier: MIT
// Playing one puzzle game: pieces fly in, a press speaks and grows, a piece snaps onto its
// own shadow while still dragged, any other drop flies back, and a won game praises and
// reloads, unless the child has left first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/headless.h"
#include "engine/input.h"
#include "engine/particles.h"
#include "engine/testing/harness.h"
#include "game/presentation/auto_destroy_particles.h"
#include "game/puzzle/draggable.h"
#include "puzzle_game.h"

namespace {

using namespace puzzle_test;
using game::Controller;
using game::StaticArrays;
using game::testing::GameHarness;

size_t soundsOf(const GameHarness& h, const std::string& source, const std::string& clipPrefix) {
    size_t n = 0;
    for (const auto& s : h.sounds())
        if (s.source == source && s.clip.rfind(clipPrefix, 0) == 0) ++n;
    return n;
}

// A point in the view at least two units from every shadow and piece, to hold a piece over.
Vec2 openPoint() {
    Vec2 best;
    float bestDistance = -1;
    for (float x = -4; x <= 7; x += 0.5f)
        for (float y = -3.5f; y <= 3.5f; y += 0.5f) {
            float d = std::numeric_limits<float>::max();
            for (int n = 1; n <= 10; ++n)
                for (ObjectHandle o : {piece(n), shadow(n)})
                    if (o) d = std::min(d, (o->position().xy() - Vec2{x, y}).length());
            if (d > bestDistance) bestDistance = d, best = {x, y};
        }
    EXPECT_GT(bestDistance, 2.0f);
    return best;
}

struct Game {
    GameHarness h;
    std::vector<int> numbers;
    explicit Game(const game::testing::GameHarnessOptions& o = puzzleOptions()) : h(o) {
        EXPECT_TRUE(h.startUp());
        EXPECT_TRUE(waitForPieces(h));
        numbers = pieceNumbers();
    }
    Vec3 restOf(size_t row) const {
        return {StaticArrays::leftX, game::layout_tables::initialPositions[row].y, -0.5f};
    }
};

TEST(PuzzlePiece, PressSpeaksAndGrowsAndTheSnapComesWhileStillDragging) {
    Game g;
    int n = g.numbers[0];
    std::string name = pieceName(n);
    pickUpAndMove(g.h, n, openPoint());
    EXPECT_EQ(soundsOf(g.h, name, "voices/female/" + std::to_string(n)), 1u) << "the piece says its number";
    EXPECT_EQ(piece(n)->require<engine::SpriteRenderer>().sortingOrder, 3);
    g.h.runFor(0.6);
    EXPECT_FLOAT_EQ(piece(n)->localScale().x, piece(n)->require<game::Draggable>().scaleTo);
    EXPECT_FLOAT_EQ(piece(n)->localScale().x, shadow(n)->localScale().x) << "held, it covers its shadow";

    // Over its own shadow, the finger still down: placed at once.
    Vec3 spot = shadow(n)->position();
    g.h.move(spot.xy());
    EXPECT_TRUE(placed(n));
    EXPECT_EQ(Controller::objCount, 2);
    EXPECT_EQ(soundsOf(g.h, shadowName(n), "voices/male/" + std::to_string(n)), 1u) << "the shadow answers";
    EXPECT_FALSE(shadow(n)->require<engine::SpriteRenderer>().enabled()) << "the shadow is hidden";
    EXPECT_TRUE(shadow(n)->activeSelf());
    EXPECT_EQ(std::count(g.h.spawned().begin(), g.h.spawned().end(), "Sparkles(Clone)"), 1);
    g.h.release(spot.xy());
    g.h.runFor(0.4);
    EXPECT_EQ(piece(n)->position(), spot) << "it settles exactly on the shadow";
    EXPECT_EQ(piece(n)->require<engine::SpriteRenderer>().sortingOrder, 2);
    EXPECT_EQ(Controller::objCount, 2) << "the release after a snap changes nothing";

    // The sparkles go away by themselves once they have played.
    g.h.runFor(1.5);
    EXPECT_FALSE(g.h.find("Sparkles(Clone)").valid());
    EXPECT_TRUE(g.h.errors().empty()) << g.h.errors().front();
}

TEST(PuzzlePiece, DroppedOnAnotherNumbersShadowItFliesBackToWhereItWasMade) {
    Game g;
    int n = g.numbers[0], other = g.numbers[1];
    std::string name = pieceName(n);

    dragTo(g.h, n, shadow(other)->position().xy());
    EXPECT_FALSE(placed(n));
    EXPECT_EQ(Controller::objCount, 3);
    EXPECT_TRUE(shadow(other)->require<engine::SpriteRenderer>().enabled());
    EXPECT_EQ(soundsOf(g.h, name, "sfx/wrong_"), 1u);
    EXPECT_EQ(piece(n)->require<engine::SpriteRenderer>().sortingOrder, 2);

    // Position and scale spring back over half a second.
    Vec3 droppedAt = piece(n)->position();
    float droppedScale = piece(n)->localScale().x;
    const float scaleFrom = piece(n)->require<game::Draggable>().scaleFrom;
    g.h.step(9);
    float spring = engine::ease(engine::Ease::Spring, 0.15f / 0.5f);
    Vec3 wantAt = droppedAt + (g.restOf(0) - droppedAt) * spring;
    EXPECT_NEAR(piece(n)->position().x, wantAt.x, 1e-3);
    EXPECT_NEAR(piece(n)->position().y, wantAt.y, 1e-3);
    EXPECT_NEAR(piece(n)->localScale().x, droppedScale + (scaleFrom - droppedScale) * spring, 1e-4);

    // Caught again on its way back, and dropped wrong again: it goes to where it was made,
    // not to where this drag began.
    Vec3 midway = piece(n)->position();
    ASSERT_GT((midway - g.restOf(0)).length(), 0.5f);
    g.h.press(midway.xy());
    g.h.move(openPoint());
    g.h.release(openPoint());
    g.h.runFor(0.6);
    EXPECT_EQ(piece(n)->position(), g.restOf(0));
    EXPECT_FLOAT_EQ(piece(n)->localScale().x, piece(n)->require<game::Draggable>().scaleFrom);
    EXPECT_EQ(soundsOf(g.h, name, "sfx/wrong_"), 2u);

    placeOnItsShadow(g.h, n);
    EXPECT_TRUE(placed(n));
    EXPECT_EQ(Controller::objCount, 2);
}

// A tap asks a piece its number: it says it at the press and goes back with no wrong-drop
// sound. A drop in the open, or a finger that went away and came back, is still judged.
TEST(PuzzlePiece, ATapSaysTheNumberWithNoWrongDropSound) {
    struct Case {
        const char* name;
        Vec2 moved;  // from the press to the release, world units
        bool judged;
    };
    const Case cases[] = {
        {"press and release in place", {0, 0}, false},
        {"a finger's slip", {0.3f, -0.2f}, false},
        {"dropped a little way off", {0.7f, 0.4f}, true},
        {"taken away and brought back", {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        const int n = g.numbers[1];
        const std::string name = pieceName(n);
        const Vec2 at = piece(n)->position().xy() + Vec2{0.1f, 0.1f};
        g.h.press(at);
        if (c.judged && c.moved.length() == 0) g.h.move(at + Vec2{1.5f, 0.8f});  // away first
        g.h.move(at + c.moved);
        g.h.release(at + c.moved);
        g.h.step();
        EXPECT_EQ(soundsOf(g.h, name, "voices/female/" + std::to_string(n)), 1u) << "the piece says its number";
        EXPECT_EQ(soundsOf(g.h, name, "sfx/wrong_"), c.judged ? 1u : 0u);
        g.h.runFor(0.6);
        EXPECT_FALSE(placed(n));
        EXPECT_EQ(piece(n)->position(), g.restOf(1)) << "back where it was made";
        EXPECT_FLOAT_EQ(piece(n)->localScale().x, piece(n)->require<game::Draggable>().scaleFrom);
        EXPECT_EQ(soundsOf(g.h, name, "sfx/wrong_"), c.judged ? 1u : 0u);
        EXPECT_TRUE(g.h.errors().empty()) << g.h.errors().front();
    }
}

// The piece is held still over an open spot; its shadow is put at an exact offset from it,
// so the distance is exact. Pieces lie at z = -0.5, shadows at 0.
TEST(PuzzlePiece, SnapsOnlyCloserThanOneUnitCountingDepth) {
    struct Case {
        const char* name;
        Vec3 offset;
        bool snaps;
    };
    const Case cases[] = {
        {"exactly one unit, straight behind", {0, 0, 1}, false},
        {"just inside, straight behind", {0, 0, 0.999f}, true},
        {"0.87 across and 0.5 deep: 1.003", {0.87f, 0, 0.5f}, false},
        {"0.86 across and 0.5 deep: 0.995", {0.86f, 0, 0.5f}, true},
        {"0.99 across at the same depth", {0, 0.99f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        int n = g.numbers[0];
        Vec2 open = openPoint();
        pickUpAndMove(g.h, n, open);
        Vec3 held = piece(n)->position();
        ASSERT_EQ(held.z, -0.5f) << "dragging keeps the depth";
        shadow(n)->setPosition(held + c.offset);
        Spawns made;
        g.h.engine().addObserver(&made);
        g.h.step();
        g.h.engine().removeObserver(&made);
        EXPECT_EQ(placed(n), c.snaps) << "while dragging";
        std::vector<Spawns::Spawn> sparkles = made.named("Sparkles(Clone)");
        ASSERT_EQ(sparkles.size(), c.snaps ? 1u : 0u);
        if (c.snaps) {
            EXPECT_EQ(sparkles.front().at, held + c.offset) << "the sparkles burst from the shadow";
        }
        g.h.release(open);
        EXPECT_EQ(placed(n), c.snaps) << "on release";
        EXPECT_EQ(Controller::objCount, c.snaps ? 2 : 3);
        if (c.snaps) {
            // It slides onto the shadow over 0.3 s, easing out: half way through, nearly there.
            g.h.step(8);
            Vec3 want = held + c.offset * engine::ease(engine::Ease::ExpoOut, 0.5f);
            EXPECT_NEAR((piece(n)->position() - want).length(), 0, 1e-4);
        }
        g.h.runFor(0.6);
        EXPECT_EQ(piece(n)->position(), c.snaps ? held + c.offset : g.restOf(0));
    }
}

TEST(PuzzlePiece, APlacedPieceCannotBeMovedOrCountedAgain) {
    Game g;
    int n = g.numbers[1];
    placeOnItsShadow(g.h, n);
    g.h.runFor(0.4);
    Vec3 spot = piece(n)->position();
    size_t voices = soundsOf(g.h, pieceName(n), "voices/female/");

    dragTo(g.h, n, openPoint());
    g.h.runFor(0.6);
    EXPECT_EQ(piece(n)->position(), spot);
    EXPECT_EQ(soundsOf(g.h, pieceName(n), "voices/female/"), voices) << "no voice from a placed piece";
    EXPECT_EQ(Controller::objCount, 2) << "not counted again";
}

// Each variant is sampled a quarter second in, where the curves and durations of the table
// tell the variants apart (an elastic curve is past its end by then, an in-out one barely
// started, a half-second exponential nearly done).
TEST(PuzzleIntro, PiecesEnterTheWayTheGamesTweenTypeSays) {
    using engine::Ease;
    struct Case {
        int tweenType;
        Vec3 offset;
        double moveSeconds;  // 0: no intro
        Ease moveEase;
        double turnSeconds;  // 0: no turn
        Ease turnEase;
    };
    const Case cases[] = {
        {0, {0, 0, 0}, 0, Ease::Linear, 0, Ease::Linear},
        {1, {0, 10, 0}, 0.5, Ease::ExpoOut, 0.5, Ease::ExpoOut},
        {2, {0, 10, 0}, 1.0, Ease::ElasticOut, 0, Ease::Linear},
        {3, {0, 10, 0}, 1.0, Ease::ElasticOut, 1.0, Ease::ElasticInOut},
        {4, {0, 10, 0}, 1.0, Ease::ElasticOut, 1.0, Ease::ElasticOut},
        {5, {-5, 0, 0}, 0.5, Ease::ExpoOut, 0.5, Ease::ExpoOut},
        {6, {-5, 0, 0}, 1.0, Ease::ElasticInOut, 0, Ease::Linear},
        {7, {-5, 0, 0}, 1.0, Ease::ElasticOut, 1.0, Ease::ElasticInOut},
        {8, {-5, 0, 0}, 1.0, Ease::ElasticOut, 0.5, Ease::ExpoOut},
    };
    const int sampleFrames = 15;
    const double sampleAt = sampleFrames / 60.0;
    auto angle = [](float degrees) { return std::remainder(degrees, 360.0f); };
    for (const Case& c : cases) {
        SCOPED_TRACE("tweenType " + std::to_string(c.tweenType));
        const bool turns = c.turnSeconds > 0;
        const double seconds = std::max(c.moveSeconds, c.turnSeconds);
        GameHarness h(puzzleOptions());
        ASSERT_TRUE(h.startUp());
        Controller::tweenType = c.tweenType;  // before any piece is made
        ASSERT_TRUE(h.runUntil([] { return !pieceNumbers().empty(); }, 2));
        int n = pieceNumbers().front();
        Vec3 rest = {StaticArrays::leftX, 4, -0.5f};
        h.step();  // its set-up step
        EXPECT_EQ(piece(n)->position(), rest + c.offset);
        EXPECT_EQ(piece(n)->eulerAngles().z, turns ? 90.0f : 0.0f);

        h.step(sampleFrames);
        if (c.moveSeconds > 0) {
            float s = engine::ease(c.moveEase, static_cast<float>(sampleAt / c.moveSeconds));
            Vec3 want = rest + c.offset * (1 - s);
            EXPECT_NEAR(piece(n)->position().x, want.x, 1e-3) << "move at " << sampleAt << " s";
            EXPECT_NEAR(piece(n)->position().y, want.y, 1e-3) << "move at " << sampleAt << " s";
        }
        float turnWant = turns ? 90 * (1 - engine::ease(c.turnEase, static_cast<float>(sampleAt / c.turnSeconds))) : 0;
        EXPECT_NEAR(angle(piece(n)->eulerAngles().z), angle(turnWant), 1e-2) << "turn at " << sampleAt << " s";

        h.runFor(std::max(0.0, seconds - sampleAt) + 1.0 / 60);
        EXPECT_EQ(piece(n)->position(), rest);
        EXPECT_EQ(piece(n)->eulerAngles().z, 0.0f);
    }
}

TEST(PuzzlePiece, OnATouchDeviceItFollowsTheFirstFingerWhicheverPressedIt) {
    game::testing::GameHarnessOptions o = puzzleOptions();
    engine::testing::HarnessOptions options = game::testing::harnessOptions(o);
    options.platform = engine::Platform::Android;
    engine::testing::Harness h(options);
    h.boot(0);
    ASSERT_TRUE(h.runUntil([] { return engine::activeSceneIndex() == 2 && pieceNumbers().size() == 3; }, 10));
    h.runFor(1.2);
    int n = pieceNumbers().front();

    Vec2 first{2, -3}, second = piece(n)->position().xy(), moved{3, -2.5f};
    h.backend().push({engine::InputEvent::Type::TouchDown, h.toScreen(first), 1});
    h.step();
    // The second finger presses the piece.
    h.backend().push({engine::InputEvent::Type::TouchDown, h.toScreen(second), 2});
    h.press(second);
    EXPECT_NEAR(piece(n)->position().x, first.x, 1e-4);
    EXPECT_NEAR(piece(n)->position().y, first.y, 1e-4);
    h.backend().push({engine::InputEvent::Type::TouchMove, h.toScreen(moved), 1});
    h.step();
    EXPECT_NEAR(piece(n)->position().x, moved.x, 1e-4);
    EXPECT_NEAR(piece(n)->position().y, moved.y, 1e-4);
    EXPECT_EQ(piece(n)->position().z, -0.5f);
}

// The last snap, then at 0.5 s the completion shows, at 1.0 s the praise plays and at
// 10.5 s the scene loads again for a new game.
TEST(PuzzleCompletion, ShowsAtHalfASecondPraisesAtOneAndReloadsAtTenAndAHalf) {
    Game g;
    for (size_t i = 0; i + 1 < g.numbers.size(); ++i) placeOnItsShadow(g.h, g.numbers[i]);
    EXPECT_EQ(Controller::objCount, 1);
    int last = g.numbers.back();
    pickUpAndMove(g.h, last, openPoint());
    ASSERT_FALSE(g.h.find("Completion").valid());
    g.h.move(shadow(last)->position().xy());
    ASSERT_TRUE(placed(last));
    double snapped = g.h.now();
    g.h.release(shadow(last)->position().xy());

    const double frame = 1.0 / 60;
    EXPECT_EQ(Controller::objCount, 3) << "set back at once, so the completion fires once";
    ASSERT_TRUE(g.h.runUntil([&] { return g.h.find("Completion").valid(); }, 2));
    EXPECT_NEAR(g.h.now() - snapped, 0.5, 2.5 * frame);
    EXPECT_EQ(soundsOf(g.h, "Completion", "sfx/celebrate"), 1u);

    ASSERT_TRUE(g.h.runUntil([&] { return soundsOf(g.h, "Controller", "appreciate/appreciate_") > 0; }, 2));
    EXPECT_NEAR(g.h.now() - snapped, 1.0, 2.5 * frame);

    int loads = loadsOfPuzzle(g.h);
    ASSERT_TRUE(g.h.runUntil([&] { return loadsOfPuzzle(g.h) > loads; }, 11));
    EXPECT_NEAR(g.h.now() - snapped, 10.5, 2.5 * frame);
    EXPECT_EQ(soundsOf(g.h, "Controller", "appreciate/appreciate_"), 1u) << "one praise per game";
    EXPECT_EQ(loadsOfPuzzle(g.h), loads + 1);
    EXPECT_TRUE(waitForPieces(g.h)) << "a new game begins";
    EXPECT_TRUE(g.h.errors().empty()) << g.h.errors().front();
}

// The celebration asks nothing, but no tap goes unanswered: from the win to the reload, a tap
// anywhere (the sky, the star, a placed digit) makes a small burst and a soft glint where it
// lands. While the game is played, a tap in the sky makes none.
TEST(PuzzleCompletion, EveryTapDuringTheCelebrationSparklesWhereItLands) {
    Game g;
    const size_t bursts = 0;
    g.h.tap(openPoint());
    g.h.step();
    EXPECT_EQ(std::count(g.h.spawned().begin(), g.h.spawned().end(), "TapSparkles(Clone)"), bursts)
        << "none while the game is played";
    for (int n : g.numbers) placeOnItsShadow(g.h, n);
    ASSERT_TRUE(g.h.runUntil([&] { return soundsOf(g.h, "Controller", "appreciate/appreciate_") > 0; }, 2));
    const int loads = loadsOfPuzzle(g.h);
    const double praised = g.h.now();

    int taps = 0;
    for (double at : {0.2, 3.0, 6.0, 9.0}) {  // seconds after the praise; the reload is at 9.5
        g.h.runFor(praised + at - g.h.now());
        ASSERT_EQ(loadsOfPuzzle(g.h), loads) << "still the celebration at " << g.h.now() - praised;
        const Vec2 points[] = {openPoint(), g.h.find("Completion")->position().xy(), piece(g.numbers[0])->position().xy()};
        const Vec2 p = points[taps % 3];
        long long from = engine::frameCount() + 1;
        g.h.tap(p);
        ++taps;
        std::vector<ObjectHandle> made = engine::findAll("TapSparkles(Clone)");
        EXPECT_EQ(std::count(g.h.spawned().begin(), g.h.spawned().end(), "TapSparkles(Clone)"), taps) << at;
        ASSERT_FALSE(made.empty());
        EXPECT_LT((made.back()->position().xy() - p).length(), 1e-3f) << "where the finger lands";
        size_t glints = 0;
        for (const auto& s : g.h.soundsSince(from)) glints += s.clip == "sfx/twinkle";
        EXPECT_EQ(glints, 1u) << at;
    }
    ASSERT_TRUE(g.h.runUntil([&] { return loadsOfPuzzle(g.h) > loads; }, 3)) << "the timeline is kept";
    EXPECT_TRUE(g.h.errors().empty()) << g.h.errors().front();
}

TEST(PuzzleCompletion, LeavingBeforeTheReloadDropsIt) {
    for (double leaveAfter : {0.3, 5.0}) {
        SCOPED_TRACE("left " + std::to_string(leaveAfter) + " s after the last snap");
        Game g;
        for (int n : g.numbers) placeOnItsShadow(g.h, n);
        ASSERT_EQ(Controller::objCount, 3);
        g.h.runFor(leaveAfter);
        ASSERT_TRUE(g.h.tapUi("HomeButton"));
        g.h.step();
        ASSERT_EQ(engine::activeSceneName(), "MenuScene");
        int loads = loadsOfPuzzle(g.h);
        g.h.runFor(15);
        EXPECT_EQ(engine::activeSceneName(), "MenuScene");
        EXPECT_EQ(loadsOfPuzzle(g.h), loads);
        EXPECT_EQ(soundsOf(g.h, "Controller", "appreciate/"), leaveAfter < 1.0 ? 0u : 1u);
    }
}

// A one-shot effect goes once its duration has passed; a looping one stays.
TEST(AutoDestroyParticles, RemovesAOneShotEffectAfterItsDurationAndKeepsALoopingOne) {
    engine::testing::HarnessOptions o;
    o.scenes.push_back({"Effects", [] {
                            engine::createObject("Main Camera")->addComponent<engine::Camera>();
                            for (bool loop : {false, true}) {
                                engine::ObjectHandle fx = engine::createObject(loop ? "Looping" : "OneShot");
                                auto& p = fx->addComponent<engine::ParticleSystem>();
                                p.loop = loop;
                                p.duration = 2;
                                fx->addComponent<game::AutoDestroyParticles>();
                            }
                        }, {}, {}});
    engine::testing::Harness h(o);
    h.boot();
    double started = h.now();
    ASSERT_TRUE(h.runUntil([&] { return !h.find("OneShot").valid(); }, 3));
    EXPECT_NEAR(h.now() - started, 2.0, 1.5 / 60);
    h.runFor(5);
    EXPECT_TRUE(h.find("Looping").valid());
}

}  // namespace

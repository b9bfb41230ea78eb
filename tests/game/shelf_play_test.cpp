// SPDX-License-Identifier: MIT
// Playing the shelf game: a group is picked up with a soft sound and snaps onto the board with
// its count while still dragged,
// with its sound, the number's voice and sparkles; any other drop springs back with a kind
// word; the third placement speaks its number, praises 0.8 s later and the scene reloads for
// the next game once the praise has ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/script.h"
#include "engine/tween.h"
#include "game/puzzle/controller.h"
#include "shelf_game.h"

namespace {

using namespace shelf_test;
using game::ShelfController;
using game::testing::GameHarness;

struct Shelf {
    GameHarness h;
    explicit Shelf(uint64_t seed = 1) : h(shelfOptions(seed)) { EXPECT_TRUE(h.startUp()); }
};

// A point of the sky between the items and the boards, far from every board.
Vec2 openPoint() { return {item(2)->position().x, (item(2)->position().y + board(1)->position().y) / 2}; }

TEST(ShelfItem, GivesASoftPickUpSoundAtThePressAndSnapsWhileDraggedWithItsSoundVoiceAndSparkles) {
    Shelf g;
    const int i = 1;
    const int number = sorting(i).question;
    const Vec3 spot = board(i)->position();
    long long pressFrame = engine::frameCount() + 1;
    pickUpAndMove(g.h, i, openPoint(), 4);
    std::vector<engine::testing::SoundEvent> atPress = g.h.soundsSince(pressFrame);
    ASSERT_EQ(atPress.size(), 1u) << "only the pick-up is heard at the press";
    EXPECT_EQ(atPress[0].clip, "sfx/pickup");
    EXPECT_EQ(atPress[0].frame, pressFrame);
    EXPECT_TRUE(atPress[0].oneShot);
    auto& cameraAudio = engine::Camera::main()->gameObject().require<engine::AudioSource>();
    EXPECT_EQ(cameraAudio.clip, sorting(i).objectClip) << "the press puts the item's clip on the camera";
    for (engine::SpriteRenderer* r : slots(i)) EXPECT_NE(r->sortingOrder, 9) << "the press changes no order";

    // Within reach of its board, the finger still down: placed in that frame.
    Vec3 near = spot + Vec3{0.6f, -0.5f, 0};  // 0.78 away
    long long snapFrame = engine::frameCount() + 1;
    g.h.move(near.xy());
    std::vector<engine::testing::SoundEvent> heard = g.h.soundsSince(snapFrame);
    EXPECT_EQ(soundsFrom(heard, "Main Camera", cameraAudio.clip.path()), 1u) << "the item's sound, at the snap";
    EXPECT_EQ(soundsFrom(heard, "NumbersObject", "voices/female/" + std::to_string(number)), 1u)
        << "the female voice says the item's number";
    EXPECT_EQ(soundsFrom(heard, "NumbersObject", "appreciate/"), 0u) << "no praise before the third";
    EXPECT_EQ(shelf().SnappedCount, 1);
    EXPECT_EQ(std::count(g.h.spawned().begin(), g.h.spawned().end(), "Sparkles(Clone)"), 1);
    ObjectHandle sparkles = g.h.find("Sparkles(Clone)");
    ASSERT_TRUE(sparkles.valid());
    EXPECT_EQ(sparkles->position(), spot) << "the sparkles are at the board";
    for (engine::SpriteRenderer* r : slots(i)) EXPECT_EQ(r->sortingOrder, 9) << "every picture comes to the front";
    EXPECT_TRUE(item(i)->require<engine::BoxCollider2D>().enabled()) << "the collider stays";
    EXPECT_TRUE(board(i)->child("Board")->require<engine::SpriteRenderer>().enabled()) << "the board stays in view";

    // The release finds nothing to do; the item glides onto the board over 0.5 s, easing out.
    g.h.release(near.xy());
    g.h.step(14);
    Vec3 want = near + (spot - near) * engine::ease(engine::Ease::ExpoOut, 0.5f);
    EXPECT_NEAR((item(i)->position() - want).length(), 0, 1e-4);
    g.h.runFor(0.3);
    EXPECT_EQ(item(i)->position(), spot);
    EXPECT_EQ(shelf().SnappedCount, 1);
    EXPECT_EQ(soundsFrom(g.h.soundsSince(snapFrame), "NumbersObject", "encourage/"), 0u);
    EXPECT_TRUE(g.h.errors().empty()) << g.h.errors().front();
}

// The distance counts depth, and exactly one unit is too far: the board is put at an exact
// offset from the held item.
TEST(ShelfItem, SnapsOnlyCloserThanOneUnitCountingDepth) {
    struct Case {
        const char* name;
        Vec3 offset;
        bool snaps;
    };
    const Case cases[] = {
        {"exactly one unit across", {1, 0, 0}, false},
        {"just inside, across", {0, 0.999f, 0}, true},
        {"0.87 across and 0.5 deep: 1.003", {0.87f, 0, 0.5f}, false},
        {"0.86 across and 0.5 deep: 0.995", {0.86f, 0, 0.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shelf g;
        pickUpAndMove(g.h, 2, openPoint(), 3);
        Vec3 held = item(2)->position();
        board(2)->setPosition(held + c.offset);
        g.h.step();
        EXPECT_EQ(shelf().SnappedCount, c.snaps ? 1 : 0) << "while dragging";
        g.h.release(openPoint());
        EXPECT_EQ(shelf().SnappedCount, c.snaps ? 1 : 0) << "on release";
    }
}

TEST(ShelfItem, ADropOnAnotherItemsBoardIsWrongAndSpringsBackWithAKindWord) {
    struct Case {
        const char* name;
        Vec2 offset;  // from the other item's board
    };
    const Case cases[] = {{"right on it", {0, 0}}, {"within reach of it", {0.5f, -0.4f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shelf g;
        const Vec3 home = item(1)->position();
        const Vec3 scale = slots(1).front()->gameObject().localScale();
        const int order = slots(1).front()->sortingOrder;
        long long from = engine::frameCount() + 1;
        Vec2 drop = board(2)->position().xy() + c.offset;
        // Round the first board, so the path never passes within reach of it.
        pickUpAndMove(g.h, 1, openPoint(), 6);
        for (int k = 1; k <= 6; ++k)
            g.h.move(openPoint() + (drop - openPoint()) * (static_cast<float>(k) / 6.0f));
        ASSERT_EQ(shelf().SnappedCount, 0) << "not placed while dragged over another board";
        g.h.release(drop);
        std::vector<engine::testing::SoundEvent> heard = g.h.soundsSince(from);
        EXPECT_EQ(soundsFrom(heard, "NumbersObject", "encourage/"), 1u);
        EXPECT_EQ(soundsFrom(heard, "NumbersObject", "voices/"), 0u);
        EXPECT_EQ(soundsFrom(heard, "Main Camera", ""), 1u) << "no snap sound";
        EXPECT_EQ(soundsFrom(heard, "Main Camera", "sfx/pickup"), 1u) << "only the pick-up, at the press";
        EXPECT_EQ(shelf().SnappedCount, 0);

        // Back home along the spring over half a second; no scale or order change.
        Vec3 droppedAt = item(1)->position();
        g.h.step(9);
        Vec3 want = droppedAt + (home - droppedAt) * engine::ease(engine::Ease::Spring, 0.15f / 0.5f);
        EXPECT_NEAR((item(1)->position() - want).length(), 0, 1e-3);
        g.h.runFor(0.4);
        EXPECT_EQ(item(1)->position(), home);
        EXPECT_EQ(slots(1).front()->gameObject().localScale(), scale);
        EXPECT_EQ(slots(1).front()->sortingOrder, order);

        // And it can still be placed on its own board.
        placeOnItsBoard(g.h, 1);
        EXPECT_EQ(shelf().SnappedCount, 1);
    }
}

// A tap is not a drop: a press and release less than a finger's width apart wiggles the group
// where it stands and says nothing discouraging; a real drop in the open still gets its word.
TEST(ShelfItem, EachDropIsAnsweredAtOnceAndNoWordIsSaidOverTheKindWordBeforeIt) {
    // A child tries the boards one after the other, faster than a kind word lasts.
    struct Case {
        const char* name;
        int secondBoard;  // item 1's own board is 1
        const char* secondWord;
    };
    for (const Case& c : {Case{"then its own board", 1, "voices/"}, Case{"then another wrong board", 3, "encourage/"}}) {
        SCOPED_TRACE(c.name);
        Shelf g;
        const engine::AudioSource& voice = engine::find("NumbersObject")->require<engine::AudioSource>();
        auto dropOn = [&](int j) {
            pickUpAndMove(g.h, 1, openPoint(), 6);
            const Vec2 from = openPoint(), to = board(j)->position().xy();
            for (int k = 1; k <= 6; ++k) g.h.move(from + (to - from) * (static_cast<float>(k) / 6.0f));
            g.h.release(to);
        };
        dropOn(2);
        g.h.runFor(0.2);
        ASSERT_TRUE(voice.isPlaying()) << "the kind word is still speaking";
        long long from = engine::frameCount() + 1;
        dropOn(c.secondBoard);
        std::vector<engine::testing::SoundEvent> heard = g.h.soundsSince(from);
        ASSERT_EQ(soundsFrom(heard, "NumbersObject", c.secondWord), 1u) << "answered in the frame of the drop";
        const std::string said = heard.back().clip;
        // The kind word stops for the number; a second kind word takes the first one's place.
        if (c.secondBoard == 1) EXPECT_FALSE(voice.isPlaying()) << "still speaking over " << said;
        else EXPECT_TRUE(voice.isPlaying() && voice.clip.path() == said) << said;
    }
}

TEST(ShelfItem, ATapWigglesTheGroupWithoutAWordAndOnlyARealDropIsJudged) {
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
        Shelf g;
        g.h.runFor(1.5);  // the intro is over
        const int i = 2;
        const Vec3 home = item(i)->position();
        const Vec2 at = home.xy() + Vec2{0.2f, 0.1f};  // off the centre: the centre jumps to the finger
        long long from = engine::frameCount() + 1;
        g.h.press(at);
        if (c.judged && c.moved.length() == 0) g.h.move(at + Vec2{1.5f, 0.8f});  // away first
        g.h.move(at + c.moved);
        g.h.release(at + c.moved);
        g.h.step();
        const float turned = std::abs(item(i)->localEulerAngles().z);
        std::vector<engine::testing::SoundEvent> heard = g.h.soundsSince(from);
        EXPECT_EQ(soundsFrom(heard, "NumbersObject", "encourage/"), c.judged ? 1u : 0u);
        EXPECT_EQ(soundsFrom(heard, "Main Camera", "sfx/pickup"), 1u);
        if (!c.judged) {
            EXPECT_GT(turned, 1.0f) << "a wiggle";
        }
        g.h.runFor(1);
        EXPECT_LT((item(i)->position() - home).length(), 1e-4f) << "back where it stands";
        EXPECT_NEAR(item(i)->localEulerAngles().z, 0, 1e-3f) << "and settled";
        EXPECT_EQ(shelf().SnappedCount, 0);
        EXPECT_EQ(soundsFrom(g.h.soundsSince(from), "NumbersObject", "encourage/"), c.judged ? 1u : 0u);
        EXPECT_TRUE(g.h.errors().empty()) << g.h.errors().front();
    }
}

TEST(ShelfItem, APlacedItemIgnoresPresses) {
    Shelf g;
    placeOnItsBoard(g.h, 3);
    g.h.runFor(0.6);
    const Vec3 spot = item(3)->position();
    ASSERT_EQ(spot, board(3)->position());
    long long from = engine::frameCount() + 1;
    dragTo(g.h, 3, openPoint());
    g.h.runFor(0.6);
    EXPECT_EQ(item(3)->position(), spot);
    EXPECT_TRUE(g.h.soundsSince(from).empty()) << "no kind word, no voice, no clip";
    EXPECT_EQ(shelf().SnappedCount, 1) << "not counted again";
}

// The number is the lesson: at the third snap it is heard alone, and the praise comes 0.8 s
// later, when a mix of the two would bury the number. The reload waits for the praise to end.
TEST(ShelfGame, TheThirdPlacementSpeaksTheNumberThenPraisesAndReloadsOnceThePraiseHasEnded) {
    Shelf g;
    placeOnItsBoard(g.h, 2);
    placeOnItsBoard(g.h, 1);
    g.h.runFor(1.5);
    EXPECT_EQ(soundsFrom(g.h.sounds(), "NumbersObject", "appreciate/"), 0u);
    EXPECT_EQ(loadsOfShelf(g.h), 1) << "two placed: no reload";

    const int third = sorting(3).question;
    pickUpAndMove(g.h, 3, openPoint(), 4);
    long long snapFrame = engine::frameCount() + 1;
    g.h.move(board(3)->position().xy());
    const double snapTime = g.h.now();
    std::vector<engine::testing::SoundEvent> heard = g.h.soundsSince(snapFrame);
    EXPECT_EQ(soundsFrom(heard, "NumbersObject", "voices/female/" + std::to_string(third)), 1u)
        << "the number at the snap";
    EXPECT_EQ(soundsFrom(heard, "NumbersObject", "appreciate/"), 0u) << "and no praise over it";
    g.h.release(board(3)->position().xy());

    ASSERT_TRUE(g.h.runUntil([&] { return soundsFrom(g.h.soundsSince(snapFrame), "NumbersObject", "appreciate/") > 0; }, 2));
    const double praiseTime = g.h.now();
    EXPECT_GE(praiseTime - snapTime, 0.8 - 1e-9);
    EXPECT_LE(praiseTime - snapTime, 0.8 + 1.5 / 60);
    double praiseLength = 0;
    for (const auto& s : g.h.soundsSince(snapFrame))
        if (s.clip.rfind("appreciate/", 0) == 0) praiseLength = engine::AudioClip::load(s.clip).length();
    ASSERT_GT(praiseLength, 0);
    EXPECT_EQ(soundsFrom(g.h.soundsSince(snapFrame), "NumbersObject", "appreciate/"), 1u);

    const double reloadAt = std::max(praiseTime + praiseLength, snapTime + 1.0);
    g.h.runFor(reloadAt - g.h.now() - 0.05);
    EXPECT_EQ(loadsOfShelf(g.h), 1) << "not while the praise plays";
    ASSERT_TRUE(g.h.runUntil([&] { return loadsOfShelf(g.h) == 2; }, 0.2));
    EXPECT_GE(g.h.now(), reloadAt);
    // the wait ends in the first frame at or after the praise's end (up to a frame, as the
    // clip's length falls), and the load shows in the frame after that
    EXPECT_LE(g.h.now(), reloadAt + 2.0 / 60 + 1e-9);
    EXPECT_EQ(ShelfController::gameCount, 2);
    EXPECT_EQ(shelf().SnappedCount, 0) << "a new game";
    EXPECT_TRUE(g.h.errors().empty()) << g.h.errors().front();
}

TEST(ShelfGame, LeavingBeforeTheThirdEndsTheGameAndTheNextLoadCountsAsANewOne) {
    Shelf g;
    placeOnItsBoard(g.h, 1);
    ASSERT_TRUE(g.h.tapUi("HomeButton"));
    g.h.step(2);
    EXPECT_EQ(engine::activeSceneName(), "MenuScene");
    g.h.runFor(1.5);
    EXPECT_EQ(loadsOfShelf(g.h), 1) << "no reload from the left game";
    ASSERT_TRUE(g.h.tapUi("ShelfButton"));
    g.h.step(2);
    EXPECT_EQ(engine::activeSceneName(), kScene);
    EXPECT_EQ(ShelfController::gameCount, 2);
}

// Samples a quarter second in, where the variants' curves and durations differ.
TEST(ShelfIntro, ItemsEnterTheWayTheLatestPuzzlesPiecesDidOrStandStillBeforeAnyPuzzle) {
    struct Case {
        const char* name;
        bool puzzleFirst;
        int forced;  // a variant put in place of the puzzle's own draw; 0: as drawn
    };
    const Case cases[] = {{"no puzzle game yet", false, 0}, {"after a puzzle game", true, 0},
                          {"after a puzzle game of variant 6", true, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::testing::GameHarnessOptions o = shelfOptions();
        if (c.puzzleFirst) o.firstScene = "MapShadows";
        GameHarness h(o);
        ASSERT_TRUE(h.startUp());
        if (c.puzzleFirst) {
            h.runFor(2);
            ASSERT_GE(game::Controller::tweenType, 1);
            EXPECT_EQ(game::runState().introTween, game::Controller::tweenType) << "the puzzle publishes its draw";
            if (c.forced) game::runState().introTween = c.forced;
            h.load(kScene);
        }
        const int variant = game::runState().introTween;
        EXPECT_EQ(variant == 0, !c.puzzleFirst);
        Vec3 offset = variant == 0 ? Vec3{} : variant <= 4 ? Vec3{0, 10, 0} : Vec3{-5, 0, 0};
        const bool turns = variant != 0 && variant != 2 && variant != 6;
        Vec3 first = item(1)->position();
        float firstTurn = item(1)->eulerAngles().z;
        EXPECT_EQ(engine::tween::isTweening(item(1)), variant != 0);
        h.runFor(1.1);
        Vec3 rest = item(1)->position();
        EXPECT_EQ(first, rest + offset);
        EXPECT_EQ(firstTurn, turns ? 90.0f : 0.0f);
        EXPECT_EQ(item(1)->eulerAngles().z, 0.0f);
        if (c.forced == 6) {
            // From five to the left, elastic in and out over a second, with no turn.
            h.load(kScene);
            h.step(15);
            Vec3 want = rest + offset * (1 - engine::ease(engine::Ease::ElasticInOut, 0.25f));
            EXPECT_NEAR((item(1)->position() - want).length(), 0, 1e-3);
        }
    }
}

// The command line's check: a script that drags each @item_i onto each @shelf_j in turn plays
// game after game, speaking only 1 to 4 in the first two, and reloads 1 s after each third snap.
TEST(ShelfScript, DraggingEachItemOntoEachBoardSortsGameAfterGame) {
    std::string script;
    double t = 0.5;
    for (int game = 0; game < 3; ++game) {
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) {
                script += "at " + std::to_string(t) + " drag @item_" + std::to_string(i) + " @shelf_" +
                          std::to_string(j) + " 0.5\n";
                t += 0.8;
            }
        t += 1.5;
    }
    GameHarness h(shelfOptions(3));
    ASSERT_TRUE(h.startUp());
    std::vector<std::string> notes;
    engine::ScriptPlayer player(engine::parseScript(script), h.backend(),
                                [&](const std::string& n) { notes.push_back(n); });
    std::vector<double> loads;
    int seen = loadsOfShelf(h);
    while (h.now() < t && loads.size() < 3) {
        player.beforeFrame(h.now() + 1.0 / 60);
        h.step();
        if (loadsOfShelf(h) > seen) loads.push_back(h.now()), seen = loadsOfShelf(h);
    }
    ASSERT_EQ(loads.size(), 3u) << "three games sorted";
    EXPECT_TRUE(notes.empty()) << notes.front();

    // The voices of each game, and the third snap's time.
    double gameStart = 0;
    for (size_t game = 0; game < loads.size(); ++game) {
        std::vector<int> spoken;
        double lastSnap = 0, praiseEnd = 0;
        for (const auto& s : h.sounds()) {
            if (s.time <= gameStart || s.time >= loads[game]) continue;
            if (s.clip.rfind("voices/female/", 0) == 0) {
                spoken.push_back(std::stoi(s.clip.substr(14)));
                lastSnap = s.time;
            } else if (s.clip.rfind("appreciate/", 0) == 0) {
                praiseEnd = s.time + engine::AudioClip::load(s.clip).length();
            }
        }
        ASSERT_EQ(spoken.size(), 3u) << "game " << game + 1;
        EXPECT_EQ(std::set<int>(spoken.begin(), spoken.end()).size(), 3u);
        if (game < 2) {
            for (int n : spoken) EXPECT_LE(n, 4) << "game " << game + 1;
        }
        // The wait resumes at the first frame after its end and the reload comes a frame
        // later: never before the end, at most two frames after it.
        const double due = std::max(lastSnap + 1.0, praiseEnd);
        EXPECT_GE(loads[game], due - 0.5 / 60) << "game " << game + 1;
        EXPECT_LE(loads[game], due + 2.0 / 60 + 1e-9) << "game " << game + 1;
        gameStart = loads[game];
    }
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

}  // namespace

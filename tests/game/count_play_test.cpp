// SPDX-License-Identifier: MIT
// Playing one counting game: the objects grow in one at a time, then the boards; taps count
// the objects aloud in any order, once each; a wrong board wobbles alone; the right board
// glides to the middle, is said and praised, and the next game follows. Taps at the wrong
// moments do nothing at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "count_game.h"
#include "engine/app.h"
#include "engine/random.h"
#include "engine/tween.h"

namespace {

using namespace count_test;

struct Game {
    GameHarness h;
    // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failed start-up
    // is recorded here and the test body still runs.
    explicit Game(uint64_t seed = 1) : h(countOptions(seed)) { EXPECT_TRUE(h.startUp()); }
};

// Tries the nine names item_1 to item_9, since the largest group holds nine. It relies on item(k)
// coming back empty for an object that is not shown, as the waits on item(1).valid() do.
int activeItems() {
    int n = 0;
    for (int k = 1; k <= 9; ++k)
        if (item(k)) ++n;
    return n;
}

TEST(CountPlay, ObjectsGrowInOneAtATimeWithOnePictureAndSoundThenTheBoardsWithAnother) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Game g(seed);
        // Taken before the wait, so that the sounds of all the objects and boards fall inside the
        // window read below.
        long long from = engine::frameCount();
        ASSERT_TRUE(waitForBoards(g.h));
        int n = answer();
        std::vector<engine::testing::SoundEvent> appear;
        // rfind with position 0 can match only at the start of the string, so this is a "starts
        // with" test; the same form is used throughout.
        for (const auto& s : g.h.soundsSince(from))
            if (s.clip.rfind("sfx/appear_", 0) == 0) appear.push_back(s);
        // Must stop the test on failure: the loop below indexes appear up to n + 3.
        ASSERT_EQ(appear.size(), static_cast<size_t>(n + 4)) << "one sound per object, one per board";
        for (int k = 0; k < n + 4; ++k) {
            // Each sound is compared with the first of its own family: index 0 for the objects,
            // index n for the boards.
            const std::string& first = appear[k < n ? 0 : static_cast<size_t>(n)].clip;
            EXPECT_EQ(appear[static_cast<size_t>(k)].clip, first) << k;
            // Objects come 0.25 s apart and boards 0.2 s apart, the first board 0.25 s after the
            // last object. With n = 3 the objects are due at 0, 0.25 and 0.5 s and the boards at
            // 0.75, 0.95, 1.15 and 1.35 s.
            double expected = k < n ? 0.25 * k : 0.25 * n + 0.2 * (k - n);
            // Sounds can only start on a frame, so each may be off by one frame of 1/60 s, plus a
            // little for rounding.
            EXPECT_NEAR(appear[static_cast<size_t>(k)].time - appear[0].time, expected, 1.0 / 60 + 1e-6) << k;
        }
        EXPECT_NE(appear[0].clip, appear[static_cast<size_t>(n)].clip) << "the boards have a sound of their own";

        EXPECT_EQ(activeItems(), n) << "only this game's group is shown";
        std::set<std::string> pictures;
        for (int k = 1; k <= n; ++k) {
            pictures.insert(spriteOf(item(k)));
            // -3 is the drawing order of an object not yet counted; counting moves it to -98,
            // which the counting test checks.
            EXPECT_EQ(item(k)->require<engine::SpriteRenderer>().sortingOrder, -3);
            EXPECT_FALSE(counted(item(k)));
            EXPECT_EQ(item(k)->localScale(), Vec3::one()) << "grown to full size";
        }
        EXPECT_EQ(pictures.size(), 1u) << "every object shows the same picture";
        EXPECT_EQ(pictures.begin()->rfind("count/objects/", 0), 0u);
        EXPECT_EQ(boardShowing(n) != 0, true) << "a board shows n";
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(g.h.errors().empty()) << g.h.errors().front();
    }
}

// Each object grows in from nothing just after its sound.
TEST(CountPlay, AnObjectGrowsInFromNothingAsItsSoundPlays) {
    Game g;
    ASSERT_TRUE(g.h.runUntil([] { return item(1).valid(); }, 3));
    // The wait ends on the first frame the object is there, early in its growth, so its scale must
    // still be well below 1.
    EXPECT_LT(item(1)->localScale().x, 0.5f);
    EXPECT_FALSE(item(2).valid()) << "one at a time";
    g.h.runFor(0.5);
    EXPECT_EQ(item(1)->localScale(), Vec3::one());
}

TEST(CountPlay, CountingInAnyOrderSaysOneTwoThreeAndACountedObjectCountsNoMore) {
    for (uint64_t seed : {1u, 4u, 7u, 9u}) {
        SCOPED_TRACE(seed);
        Game g(seed);
        ASSERT_TRUE(waitForObjects(g.h));
        int n = answer();
        std::vector<int> order;
        for (int k = 1; k <= n; ++k) order.push_back(k);
        // Shuffles from the back, seeded so that a failing order can be repeated. With three
        // objects, i = 3 swaps slot 2 with one of slots 0 to 2, then i = 2 swaps slot 1 with slot
        // 0 or 1. This needs range() to leave out its upper end, or order[i] would run past the
        // vector.
        engine::Random shuffle(seed);
        for (size_t i = order.size(); i > 1; --i)
            std::swap(order[i - 1], order[static_cast<size_t>(shuffle.range(0, static_cast<int>(i)))]);

        long long from = engine::frameCount();
        // Read before the first tap, because counting replaces the sprite. Only the folder differs
        // between the two pictures, so the part after the last slash is kept.
        std::string picture = spriteOf(item(1));
        std::string splashed = "count/splashed/" + picture.substr(picture.rfind('/') + 1);
        for (int k : order) {
            tapItem(g.h, k);
            tapItem(g.h, k);  // a second tap on the same object counts nothing
            // counted() reads the collider: an object that has been counted has it switched off.
            EXPECT_TRUE(counted(item(k)));
            EXPECT_EQ(spriteOf(item(k)), splashed) << "the splashed picture of this game's object";
            EXPECT_EQ(item(k)->require<engine::SpriteRenderer>().sortingOrder, -98);
        }
        g.h.runFor(0.2);
        std::vector<std::string> voices = clipsOf(g.h.soundsSince(from), "voices/male/");
        // The voices follow the number of taps that counted, not the objects' own numbers: tapping
        // 3, 1, 2 must still say 1, 2, 3. The repeated taps would show up as extra entries.
        std::vector<std::string> expected;
        for (int k = 1; k <= n; ++k) expected.push_back("voices/male/" + std::to_string(k));
        EXPECT_EQ(voices, expected) << "one, two, three … whichever object";
        EXPECT_EQ(clipsOf(g.h.soundsSince(from), "sfx/splash_").size(), static_cast<size_t>(n));
        // The index goes up once per counted object, so after 2n taps it stands at n.
        EXPECT_EQ(controller().countAudioIndex, n);
        for (int k = 1; k <= n; ++k) EXPECT_EQ(item(k)->localScale(), (Vec3{0.8f, 0.8f, 0.8f}));
        EXPECT_TRUE(controller().enableOptions) << "counting does not end the game";
        EXPECT_TRUE(g.h.errors().empty()) << g.h.errors().front();
    }
}

// A tap on an object already counted is heard without a word: it wiggles where it lies and
// settles, and nothing is said or counted again. The objects not tapped keep still.
TEST(CountPlay, ATapOnACountedObjectWigglesItWithoutAVoice) {
    Game g(4);
    ASSERT_TRUE(waitForObjects(g.h));
    const int n = answer();
    // The check that the other objects keep still needs at least one other object, so this seed
    // must give two or more.
    ASSERT_GE(n, 2);
    for (int k = 1; k <= n; ++k) tapItem(g.h, k);
    g.h.runFor(0.6);  // the splashes have grown
    const int said = controller().countAudioIndex;
    for (int k = 1; k <= n; ++k) {
        SCOPED_TRACE(k);
        // Starts one frame on, to keep sounds of the frame already run out of the window.
        long long from = engine::frameCount() + 1;
        tapItem(g.h, k);
        g.h.step();
        EXPECT_GT(std::abs(item(k)->localEulerAngles().z), 1.0f) << "a wiggle";
        // Little time passes between turns of the loop, so an object tapped in an earlier turn may
        // still be settling. Objects with a running rotation tween are therefore skipped; in the
        // first turn no wiggle has been started yet on the others.
        for (int other = 1; other <= n; ++other)
            if (other != k && !engine::tween::isTweening(item(other), engine::TransformProperty::Rotation)) {
                EXPECT_EQ(item(other)->localEulerAngles().z, 0) << "only the tapped one";
            }
        EXPECT_TRUE(g.h.soundsSince(from).empty()) << "no voice, no sound";
        EXPECT_EQ(controller().countAudioIndex, said) << "not counted again";
    }
    // Gives the last wiggle time to end before each angle is compared with 0.
    g.h.runFor(0.6);
    for (int k = 1; k <= n; ++k) EXPECT_NEAR(item(k)->localEulerAngles().z, 0, 1e-3f) << "settled";
    EXPECT_TRUE(g.h.errors().empty()) << g.h.errors().front();
}

// While the objects come in a tap counts nothing and says nothing; the object only wiggles.
TEST(CountPlay, TapsWhileTheObjectsAreStillAppearingCountNothingAndOnlyWiggle) {
    Game g(2);
    ASSERT_TRUE(g.h.runUntil([] { return item(1).valid(); }, 3));
    ASSERT_GE(answer(), 2) << "this seed must give a game with more than one object";
    long long from = engine::frameCount();
    tapItem(g.h, 1);
    EXPECT_FALSE(controller().enableOptions);
    EXPECT_FALSE(counted(item(1)));
    EXPECT_EQ(item(1)->require<engine::SpriteRenderer>().sortingOrder, -3);
    // The remaining objects go on arriving during the tap, so their appear sounds are allowed; a
    // voice, a splash or any other clip fails.
    for (const auto& s : g.h.soundsSince(from)) EXPECT_EQ(s.clip.rfind("sfx/appear_", 0), 0u) << s.clip;
    g.h.step();
    EXPECT_GT(std::abs(item(1)->localEulerAngles().z), 1.0f) << "a wiggle";
    EXPECT_EQ(controller().countAudioIndex, 0);

    // Once all are in, the same object counts as "one".
    ASSERT_TRUE(waitForObjects(g.h));
    // A new window, so that only this tap's voice is read. Hearing "1" shows that the early tap
    // did not use up a number.
    from = engine::frameCount();
    tapItem(g.h, 1);
    EXPECT_EQ(clipsOf(g.h.soundsSince(from), "voices/male/"), std::vector<std::string>{"voices/male/1"});
}

TEST(CountPlay, AWrongBoardPlaysOneSoundAndShakesAloneBackToRestAndTheGameGoesOn) {
    Game g;
    ASSERT_TRUE(waitForBoards(g.h));
    int wrong = aWrongBoard();
    std::vector<Vec3> rest;
    // The resting places are read before the first tap; once the board shakes, its position is no
    // longer a reference.
    for (int i = 1; i <= 4; ++i) rest.push_back(board(i)->position());

    long long from = engine::frameCount();
    tapBoard(g.h, wrong);
    EXPECT_EQ(clipsOf(g.h.soundsSince(from), "sfx/wrong_").size(), 1u);
    EXPECT_EQ(g.h.soundsSince(from).size(), 1u) << "nothing else: no voice, no praise";
    bool moved = false;
    // Twelve frames are 0.2 s. The shake may pass through the resting place on some frame, so
    // moved gathers the result over all of them instead of looking at one.
    for (int f = 0; f < 12; ++f) {
        g.h.step();
        moved |= !(board(wrong)->position() == rest[static_cast<size_t>(wrong - 1)]);
        for (int i = 1; i <= 4; ++i) {
            if (i == wrong) continue;
            EXPECT_EQ(board(i)->position(), rest[static_cast<size_t>(i - 1)]) << "board " << i;
        }
    }
    EXPECT_TRUE(moved) << "the tapped board shakes";
    // Tapped again and again mid-shake, it still comes to rest where it stood.
    tapBoard(g.h, wrong);
    g.h.step(3);
    // This tap lands while the board is off its place. A shake that took the current position as
    // its rest would leave the board shifted, which the exact comparison below would catch.
    tapBoard(g.h, wrong);
    g.h.runFor(0.4);
    EXPECT_EQ(board(wrong)->position(), rest[static_cast<size_t>(wrong - 1)]);
    // One sound for the first tap and one for each of the two later ones: a tap during a shake is
    // still answered.
    EXPECT_EQ(clipsOf(g.h.soundsSince(from), "sfx/wrong_").size(), 3u);

    EXPECT_TRUE(controller().enableOptions);
    EXPECT_TRUE(std::find(g.h.spawned().begin(), g.h.spawned().end(), "Sparkles(Clone)") == g.h.spawned().end())
        << "no sparkle for a wrong board";
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(board(i)->localScale(), Vec3::one());
    int n = answer();
    // The helper notices the next game by the answer changing, so it relies on two games in a row
    // never having the same number.
    ASSERT_TRUE(answerAndWaitForTheNext(g.h)) << "the right board still wins";
    EXPECT_NE(answer(), n);
    EXPECT_TRUE(g.h.errors().empty()) << g.h.errors().front();
}

TEST(CountPlay, TheRightBoardGlidesToTheMiddleIsSaidPraisedAndTheNextGameFollows) {
    Game g;
    ASSERT_TRUE(waitForBoards(g.h));
    int n = answer(), right = rightBoard();
    // Kept from before the glide: its height is compared at the middle, and the whole position
    // once the board has been put back.
    Vec3 place = board(right)->position();
    long long from = engine::frameCount();
    // Read before the tap, so every time below is measured from the child's touch.
    double tappedAt = g.h.now();
    tapBoard(g.h, right);
    tapBoard(g.h, right);  // a quick second tap starts nothing more
    EXPECT_FALSE(controller().enableOptions);
    EXPECT_EQ(std::count(g.h.spawned().begin(), g.h.spawned().end(), "Sparkles(Clone)"), 1) << "the board sparkles";
    // The handles are kept so that the same sparkles can be checked for still being there after
    // the glide.
    std::vector<ObjectHandle> sparkles = engine::findAll("Sparkles(Clone)");
    ASSERT_EQ(sparkles.size(), 1u);
    g.h.runFor(0.55);
    EXPECT_EQ(board(right)->position(), (Vec3{0, place.y, place.z})) << "in the middle, at its own height";
    // The stars do not follow their object, so they must be made where the board comes to rest.
    ASSERT_TRUE(sparkles[0].valid()) << "still shining when the board arrives";
    EXPECT_LT((sparkles[0]->position().xy() - board(right)->position().xy()).length(), 1e-3f)
        << "on the board where it rests, not where it was taken";
    EXPECT_EQ(board(right)->localScale(), Vec3::one());
    for (int i = 1; i <= 4; ++i)
        if (i != right) {
            // At this point the wrong boards have shrunk to nothing but are still active; they are
            // switched off only with the rest, at about 1.3 s.
            EXPECT_EQ(board(i)->localScale(), (Vec3{0, 0, 0})) << "board " << i << " shrank away";
            EXPECT_TRUE(board(i)->activeSelf());
        }
    // From 1 s on, the objects and the right board shrink away; by 1.3 s all is hidden.
    g.h.runUntil([&] { return g.h.now() >= tappedAt + 1.2; }, 1);
    // 1.2 s lies inside the shrink that runs from 1 s to 1.3 s, so both must be partly gone.
    EXPECT_LT(board(right)->localScale().x, 0.5f);
    EXPECT_LT(item(1)->localScale().x, 0.5f);
    g.h.runUntil([&] { return g.h.now() >= tappedAt + 1.35; }, 1);
    EXPECT_FALSE(item(1).valid());
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(board(i)->activeSelf());
    // The board is put back while it is hidden, so the child does not see it jump.
    EXPECT_EQ(board(right)->position(), place) << "back in its place for the next game";

    ASSERT_TRUE(g.h.runUntil([n] { return answer() != n; }, 3));
    // Two frames of slack, because both the tap and the start of the next game fall on whole
    // frames.
    EXPECT_NEAR(g.h.now() - tappedAt, 1.5, 2.0 / 60) << "the next game begins 1.5 s after the tap";

    auto after = g.h.soundsSince(from);
    std::vector<engine::testing::SoundEvent> female, praise;
    for (const auto& s : after) {
        if (s.clip.rfind("voices/female/", 0) == 0) female.push_back(s);
        if (s.clip.rfind("appreciate/appreciate_", 0) == 0) praise.push_back(s);
        // Searching from position 0 gives either 0 or npos, so npos means that the clip does not
        // begin with this prefix.
        EXPECT_EQ(s.clip.rfind("sfx/wrong_", 0), std::string::npos) << "no wrong sound";
    }
    ASSERT_EQ(female.size(), 1u);
    EXPECT_EQ(female[0].clip, "voices/female/" + std::to_string(n));
    EXPECT_NEAR(female[0].time, tappedAt, 1.0 / 60 + 1e-6);
    ASSERT_EQ(praise.size(), 1u);
    EXPECT_NEAR(praise[0].time - female[0].time, 0.8, 1.0 / 60 + 1e-6);

    // The next game's first object appears 0.1 s after its start.
    ASSERT_TRUE(g.h.runUntil([] { return item(1).valid(); }, 1));
    auto appear = clipsOf(g.h.soundsSince(from), "sfx/appear_");
    ASSERT_FALSE(appear.empty());
    // Only the first appear sound since the tap matters, hence the break. It is due at 1.5 s + 0.1
    // s = 1.6 s after the tap.
    for (const auto& s : g.h.soundsSince(from))
        if (s.clip.rfind("sfx/appear_", 0) == 0) {
            EXPECT_NEAR(s.time - tappedAt, 1.6, 2.0 / 60);
            break;
        }
    EXPECT_TRUE(g.h.errors().empty()) << g.h.errors().front();
}

TEST(CountPlay, AfterTheRightAnswerTapsDoNothingUntilTheNextGamesObjectsAreAllIn) {
    Game g(4);
    ASSERT_TRUE(waitForBoards(g.h));
    int n = answer(), right = rightBoard(), wrong = aWrongBoard();
    // Object 1 is counted before the right answer and object 2 is tried after it, so the game
    // needs at least two.
    ASSERT_GE(n, 2);
    tapItem(g.h, 1);
    tapBoard(g.h, right);
    // The window opens after the right board's own voice and closes before the praise, due 0.8 s
    // after that voice. Any sound in it therefore comes from the three taps below, which must stay
    // quick.
    long long from = engine::frameCount();
    Vec3 wrongAt = board(wrong)->position();
    tapItem(g.h, 2);
    tapBoard(g.h, wrong);
    tapBoard(g.h, right);
    EXPECT_FALSE(counted(item(2)));
    EXPECT_EQ(board(wrong)->position(), wrongAt) << "no shake";
    for (const auto& s : g.h.soundsSince(from)) ADD_FAILURE() << "unexpected " << s.clip;

    // The next game, while its objects are still appearing.
    ASSERT_TRUE(g.h.runUntil([n] { return answer() != n && item(1).valid(); }, 3));
    // The window starts again here. The new objects' appear sounds are expected, so only voices
    // and splashes are ruled out.
    from = engine::frameCount();
    tapItem(g.h, 1);
    EXPECT_FALSE(counted(item(1)));
    EXPECT_TRUE(clipsOf(g.h.soundsSince(from), "voices/").empty());
    EXPECT_TRUE(clipsOf(g.h.soundsSince(from), "sfx/splash_").empty());
}

// A child who knows at a glance taps the right board as it grows in: taken at once, and the
// boards still to come stay away.
TEST(CountPlay, TheRightBoardTappedWhileTheBoardsAreStillComingIsTaken) {
    // Which board is right depends on the seed, so seeds are tried until one fits; the test
    // returns after the first that does, and fails if none of the twelve does.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        Game g(seed);
        ASSERT_TRUE(waitForObjects(g.h));
        ASSERT_TRUE(g.h.runUntil([] { return board(1)->activeSelf(); }, 1));
        int right = rightBoard();
        // Boards come in from 1 to 4, so with board 4 right there would be none left to hold back.
        if (right == 4) continue;  // wanted: a right board with boards still to come
        SCOPED_TRACE(seed);
        ASSERT_TRUE(g.h.runUntil([right] { return board(right)->activeSelf(); }, 1));
        // Confirms that the tap really comes during the growth; on a fully grown board the test
        // would prove nothing.
        ASSERT_TRUE(engine::tween::isTweening(board(right))) << "still growing";
        Vec3 place = board(right)->position();
        int n = answer();
        long long from = engine::frameCount();
        tapBoard(g.h, right);
        EXPECT_FALSE(controller().enableOptions);
        ASSERT_TRUE(g.h.runUntil([n] { return answer() != n; }, 3));
        EXPECT_EQ(clipsOf(g.h.soundsSince(from), "voices/female/"),
                  std::vector<std::string>{"voices/female/" + std::to_string(n)});
        // The wait stopped when the new number was drawn, 0.1 s before the next game's first
        // object, so an appear sound here could only come from a board of the answered game.
        EXPECT_TRUE(clipsOf(g.h.soundsSince(from), "sfx/appear_").empty()) << "no board comes in over the praise";

        // The next game's boards come back whole, the right one in its place.
        ASSERT_TRUE(waitForBoards(g.h));
        // The tap cut the board's growth short and sent it to the middle, so both its place and
        // its scale have to be restored.
        EXPECT_EQ(board(right)->position(), place);
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(board(i)->localScale(), Vec3::one()) << "board " << i;
        EXPECT_TRUE(g.h.errors().empty()) << g.h.errors().front();
        return;
    }
    FAIL() << "no seed gave a right board before the last";
}

// After a played game every object and board is back as the scene placed it, with the new
// game's picture, and nothing counted.
TEST(CountPlay, TheResetBringsBackScalesPlacesAndPictures) {
    Game g(3);
    std::vector<Vec3> places;
    // Ten entries so that group n sits at index n; entry 0 stays empty.
    std::vector<std::vector<Vec3>> groups(10);
    // Read before any game is played, and for all nine groups, because it is not known which
    // numbers will be drawn.
    for (int n = 1; n <= 9; ++n)
        for (ObjectHandle o : groupOf(n)) groups[static_cast<size_t>(n)].push_back(o->position());
    for (int i = 1; i <= 4; ++i) places.push_back(board(i)->position());
    for (int game = 0; game < 4; ++game) {
        SCOPED_TRACE(game);
        ASSERT_TRUE(waitForBoards(g.h));
        int n = answer();
        for (int k = 1; k <= n; ++k) {
            EXPECT_EQ(item(k)->localScale(), Vec3::one());
            EXPECT_EQ(item(k)->position(), groups[static_cast<size_t>(n)][static_cast<size_t>(k - 1)]);
            EXPECT_FALSE(counted(item(k)));
            EXPECT_EQ(spriteOf(item(k)).rfind("count/objects/", 0), 0u);
        }
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(board(i)->localScale(), Vec3::one());
            EXPECT_EQ(board(i)->position(), places[static_cast<size_t>(i - 1)]);
        }
        // Taps every other object, so that a game of two or more ends with counted and uncounted
        // objects side by side and the reset must handle both.
        for (int k = 1; k <= n; k += 2) tapItem(g.h, k);
        // The right board is tapped straight after this, so the wrong one may still be shaking
        // when the game ends and must come back to its place all the same.
        tapBoard(g.h, aWrongBoard());
        ASSERT_TRUE(answerAndWaitForTheNext(g.h));
        // The new number is drawn shortly before its first object appears, so at this moment no
        // object may be on screen.
        EXPECT_EQ(activeItems(), 0) << "the last game's objects are gone";
        for (int i = 1; i <= 4; ++i) EXPECT_FALSE(board(i)->activeSelf());
    }
    EXPECT_TRUE(g.h.errors().empty()) << g.h.errors().front();
}

// The trace shows the numbers the boards show: a "text" event for each label that changes.
TEST(CountPlay, TheBoardsNumbersReachTheTrace) {
    Game g;
    for (int game = 0; game < 3; ++game) {
        ASSERT_TRUE(waitForBoards(g.h));
        // Slot 0 is unused, so a board's number is its index.
        std::vector<std::string> shown(5);
        // Goes through the events of the whole run, and a later one overwrites an earlier one. A
        // label that keeps its number from one game to the next sends no new event, so its last
        // text has to come from an earlier game.
        for (const auto& e : g.h.events("text"))
            for (int i = 1; i <= 4; ++i)
                if (e.field("name") == "board_" + std::to_string(i) + "_label") shown[static_cast<size_t>(i)] = e.field("text");
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(shown[static_cast<size_t>(i)], label(i)) << "board " << i;
        ASSERT_TRUE(answerAndWaitForTheNext(g.h));
    }
}

}  // namespace

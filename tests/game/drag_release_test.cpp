// SPDX-License-Identifier: MIT
// A drag is judged where it is let go, however quick: a flick onto the right target snaps,
// in the puzzle and on the shelf alike. The drags come from the script player, as a bot's
// or a quick child's do: the last move and the release arrive in one frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script.h"
#include "puzzle_game.h"
#include "shelf_game.h"

namespace {

using game::testing::GameHarness;

// 0 s, one frame, 0.1 s and 0.3 s: a flick to a deliberate drag.
const std::vector<std::string> kDurations{"0", "0.0166667", "0.1", "0.3"};

// Plays one script line from now on, for a second of game time.
void play(GameHarness& h, const std::string& line) {
    std::vector<std::string> notes;
    engine::ScriptPlayer player(engine::parseScript("at " + std::to_string(h.now() + 0.05) + " " + line),
                                h.backend(), [&](const std::string& n) { notes.push_back(n); });
    const double end = h.now() + 1.5;
    while (h.now() < end) {
        player.beforeFrame(h.now() + 1.0 / 60);
        h.step();
    }
    EXPECT_TRUE(notes.empty()) << notes.front();
}

TEST(DragRelease, APuzzlePieceFlickedOntoItsShadowSnaps) {
    using namespace puzzle_test;
    for (const std::string& d : kDurations) {
        SCOPED_TRACE("drag of " + d + " s");
        GameHarness h(puzzleOptions());
        ASSERT_TRUE(h.startUp());
        ASSERT_TRUE(waitForPieces(h));
        h.runFor(1.2);  // the intro is over
        const std::vector<int> ns = pieceNumbers();
        play(h, "drag @" + pieceName(ns[0]) + " @" + shadowName(ns[0]) + " " + d);
        EXPECT_TRUE(placed(ns[0]));
        // Onto another piece's shadow, just as quick: back home.
        const Vec3 home = piece(ns[1])->position();
        play(h, "drag @" + pieceName(ns[1]) + " @" + shadowName(ns[2]) + " " + d);
        EXPECT_FALSE(placed(ns[1]));
        EXPECT_LT((piece(ns[1])->position() - home).length(), 1e-3f);
        EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    }
}

TEST(DragRelease, AShelfGroupFlickedOntoItsBoardSnaps) {
    using namespace shelf_test;
    for (const std::string& d : kDurations) {
        SCOPED_TRACE("drag of " + d + " s");
        GameHarness h(shelfOptions());
        ASSERT_TRUE(h.startUp());
        h.runFor(1.2);
        long long from = engine::frameCount();
        play(h, "drag @item_1 @shelf_1 " + d);
        EXPECT_EQ(shelf().SnappedCount, 1);
        EXPECT_EQ(soundsFrom(h.soundsSince(from), "NumbersObject", "encourage/"), 0u);
        EXPECT_LT((item(1)->position() - board(1)->position()).length(), 1e-3f);
        // Onto the wrong board, just as quick: back home with a kind word.
        const Vec3 home = item(2)->position();
        from = engine::frameCount();
        play(h, "drag @item_2 @shelf_3 " + d);
        EXPECT_EQ(shelf().SnappedCount, 1);
        EXPECT_EQ(soundsFrom(h.soundsSince(from), "NumbersObject", "encourage/"), 1u);
        EXPECT_LT((item(2)->position() - home).length(), 1e-3f);
        EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    }
}

}  // namespace

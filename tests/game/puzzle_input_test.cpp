// SPDX-License-Identifier: MIT
// Pointer edges a child makes in the puzzle: a flick whose last move and release come in
// one frame, and a second press (a mouse click during a touch) before the first is let go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/tween.h"
#include "puzzle_game.h"

namespace {

using namespace puzzle_test;
using engine::InputEvent;
using game::testing::GameHarness;

// Gives the events in one frame, at world points.
void inOneFrame(GameHarness& h, const std::vector<std::pair<InputEvent::Type, Vec2>>& events) {
    for (const auto& [type, world] : events) h.backend().push({type, h.toScreen(world), 0});
    h.step();
}

// Judged where it was let go: a flick onto the right shadow snaps, onto another shadow or
// empty space it flies back, however the moves and the release fall into frames.
TEST(PuzzleInput, AFlickIsJudgedWhereItIsLetGo) {
    using T = InputEvent::Type;
    struct Case {
        const char* name;
        bool ontoOwnShadow;  // else onto another piece's shadow
        bool pressInTheSameFrame;
    };
    for (const Case& c : {Case{"onto its shadow, last move and release in one frame", true, false},
                          Case{"onto its shadow, press, move and release in one frame", true, true},
                          Case{"onto another shadow, in one frame", false, false}}) {
        SCOPED_TRACE(c.name);
        GameHarness h(puzzleOptions());
        ASSERT_TRUE(h.startUp());
        ASSERT_TRUE(waitForPieces(h));
        const std::vector<int> ns = pieceNumbers();
        const int n = ns[0];
        const Vec2 from = piece(n)->position().xy();
        const Vec2 to = shadow(c.ontoOwnShadow ? n : ns[1])->position().xy();
        if (c.pressInTheSameFrame) {
            inOneFrame(h, {{T::PointerDown, from}, {T::PointerMove, to}, {T::PointerUp, to}});
        } else {
            // Half-way away from the shadow first, so no earlier frame passes over it.
            h.press(from);
            h.move(from + Vec2{0, -1.5f});
            inOneFrame(h, {{T::PointerMove, to}, {T::PointerUp, to}});
        }
        h.runFor(1);
        EXPECT_EQ(placed(n), c.ontoOwnShadow);
        EXPECT_LT((piece(n)->position().xy() - (c.ontoOwnShadow ? to : from)).length(), 1e-3f);
        EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    }
}

// A second press while the first is held lets the first piece go where it is: it no longer
// follows the pointer, and hovering over its shadow later does not snap it.
TEST(PuzzleInput, ASecondPressReleasesTheFirstPiece) {
    GameHarness h(puzzleOptions());
    ASSERT_TRUE(h.startUp());
    ASSERT_TRUE(waitForPieces(h));
    const std::vector<int> ns = pieceNumbers();
    const int first = ns[0], second = ns[1];
    const Vec2 firstHome = piece(first)->position().xy();

    h.press(firstHome);
    h.move(firstHome + Vec2{1, -1});
    h.press(piece(second)->position().xy());  // no release in between
    h.runFor(1);
    EXPECT_EQ(piece(first)->position().xy(), firstHome);  // flew back when let go

    // The pointer, still down, sweeps over the first piece's shadow.
    h.move(shadow(first)->position().xy());
    h.runFor(0.5);
    EXPECT_FALSE(placed(first));
    EXPECT_EQ(piece(first)->position().xy(), firstHome);
    // The second press is the one that holds a piece: it went along.
    EXPECT_LT((piece(second)->position().xy() - shadow(first)->position().xy()).length(), 1e-3f);
    h.release(shadow(first)->position().xy());
    h.runFor(1);
    EXPECT_FALSE(placed(first));
    EXPECT_FALSE(placed(second));
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

}  // namespace

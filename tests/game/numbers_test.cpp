// SPDX-License-Identifier: MIT
// The number bank's voices, praise and encouragement, played on the bank's own
// audio source.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio.h"
#include "engine/error.h"
#include "engine/object.h"
#include "game/app/numbers.h"
#include "support/game_harness.h"

namespace {

using game::Numbers;
using game::testing::GameHarness;

// Finds the object by name afresh on each call, so startUp() has to have succeeded before a test
// calls this.
Numbers& bank(const GameHarness& h) { return h.find("NumbersObject")->require<Numbers>(); }

TEST(Numbers, PlayNumberSoundTakesTheNumberAndPicksTheVoice) {
    GameHarness h;
    ASSERT_TRUE(h.startUp());
    struct Case {
        int num;
        bool isMale;
        const char* clip;
    };
    // Both ends of the range, 1 and 10, and both voices are covered; the clip is the voice's
    // folder plus the number, so {10, false} gives voices/female/10.
    for (const Case& c : {Case{1, true, "voices/male/1"}, Case{10, false, "voices/female/10"},
                          Case{4, false, "voices/female/4"}, Case{7, true, "voices/male/7"}}) {
        // Counted first so that sounds logged earlier don't matter; the ASSERT below keeps back()
        // from reading an older entry if nothing played.
        size_t before = h.sounds().size();
        bank(h).PlayNumberSound(c.num, c.isMale);
        ASSERT_EQ(h.sounds().size(), before + 1);
        EXPECT_EQ(h.sounds().back().clip, c.clip);
        EXPECT_EQ(h.sounds().back().source, "NumbersObject");
        EXPECT_TRUE(h.sounds().back().oneShot);
    }
    // 0 and 11 lie just outside the accepted 1 to 10, and must throw for either voice.
    EXPECT_THROW(bank(h).PlayNumberSound(0, false), engine::EngineError);
    EXPECT_THROW(bank(h).PlayNumberSound(11, true), engine::EngineError);
}

TEST(Numbers, TwoCallsInOneFrameBothSound) {
    GameHarness h;
    ASSERT_TRUE(h.startUp());
    size_t before = h.sounds().size();
    bank(h).PlayNumberSound(2, false);
    bank(h).PlayAppreciation();
    ASSERT_EQ(h.sounds().size(), before + 2);
    // No step() runs between the two calls, so both carry the same frame number.
    EXPECT_EQ(h.sounds()[before].frame, h.sounds()[before + 1].frame);
    EXPECT_TRUE(h.sounds()[before].oneShot && h.sounds()[before + 1].oneShot);
}

TEST(Numbers, PraiseAndEncouragementDrawFromTheirOwnPools) {
    GameHarness h;
    ASSERT_TRUE(h.startUp());
    Numbers& b = bank(h);
    std::set<std::string> praise, encouragement;
    // With even draws, 200 rounds give each of the 22 praise clips about nine turns, so a missing
    // one points to the pool or the draw.
    for (int i = 0; i < 200; ++i) {
        b.PlayAppreciation();
        praise.insert(h.sounds().back().clip);
        b.PlayEncouragement();
        encouragement.insert(h.sounds().back().clip);
    }
    // Every clip of each pool comes up, and nothing from outside it.
    EXPECT_EQ(praise.size(), 22u);
    EXPECT_EQ(encouragement.size(), 8u);
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    for (const std::string& c : praise) EXPECT_EQ(c.rfind("appreciate/appreciate_", 0), 0u) << c;
    for (const std::string& c : encouragement) EXPECT_EQ(c.rfind("encourage/encourage_", 0), 0u) << c;

    // b refers to the live component, so the one-clip pool applies from the next call and leaves
    // the draw a single outcome.
    b.appreciationClips = {engine::AudioClip::load("appreciate/appreciate_5")};
    for (int i = 0; i < 5; ++i) {
        b.PlayAppreciation();
        EXPECT_EQ(h.sounds().back().clip, "appreciate/appreciate_5");
    }
    // An empty pool has nothing to draw, and the call must report that as an EngineError.
    b.encouragementClips.clear();
    EXPECT_THROW(b.PlayEncouragement(), engine::EngineError);
}

}  // namespace

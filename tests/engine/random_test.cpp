// SPDX-License-Identifier: MIT
#include "engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

using engine::Random;

namespace {

// Each call builds its own generator, so the result depends on the seed and count alone and two
// calls can be compared.
std::vector<uint64_t> draws(uint64_t seed, int n) {
    Random r(seed);
    std::vector<uint64_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.next());
    return out;
}

}  // namespace

// Equal seeds must agree at all 1000 draws, while for different seeds one differing value among 16
// is enough.
TEST(Random, SequenceIsFixedBySeed) {
    EXPECT_EQ(draws(7, 1000), draws(7, 1000));
    EXPECT_NE(draws(7, 16), draws(8, 16));
    EXPECT_NE(draws(0, 16), draws(1, 16));

    // Reference values from an independent xoshiro256** + splitmix64 implementation, so
    // saved games and replays see the same numbers on every platform and compiler.
    EXPECT_EQ(draws(0, 4), (std::vector<uint64_t>{0x99ec5f36cb75f2b4ULL, 0xbf6e1f784956452aULL,
                                                   0x1a5f849d4933e6e0ULL, 0x6aa594f1262d2d2cULL}));
    EXPECT_EQ(draws(42, 4), (std::vector<uint64_t>{0x15780b2e0c2ec716ULL, 0x6104d9866d113a7eULL,
                                                    0xae17533239e499a1ULL, 0xecb8ad4703b360a1ULL}));
}

// An all-zero xoshiro state yields zeros for ever, so seed 0 must still be spread into a non-zero
// state. A repeat among 64 draws of 64 bits would be a sign of a stuck or short cycle.
TEST(Random, SeedZeroIsNotDegenerate) {
    const auto v = draws(0, 64);
    EXPECT_EQ(std::set<uint64_t>(v.begin(), v.end()).size(), v.size());
}

TEST(Random, IntRangeCoversExactlyLoToHiExclusive) {
    struct Case { int lo, hi; };
    // The last two cases sit at the ends of int, where careless arithmetic on the bounds would
    // overflow.
    for (const Case c : {Case{0, 1}, Case{0, 2}, Case{1, 11}, Case{-5, 5}, Case{-10, -3}, Case{-1, 0},
                         Case{INT_MAX - 3, INT_MAX}, Case{INT_MIN, INT_MIN + 3}}) {
        SCOPED_TRACE(testing::Message() << "[" << c.lo << ", " << c.hi << ")");
        Random r(123);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = r.range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
            seen.insert(v);
        }
        // Every value was already checked to lie inside, so a full count means none was missed:
        // [-10, -3) must give the 7 values -10 to -4. The widest case has 10 values, so 2000 draws
        // leave practically no chance of a gap.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.hi - c.lo));
    }
}

TEST(Random, IntRangeWithEmptyOrReversedBoundsGivesLo) {
    Random r(5);
    // The last pair also has a difference that does not fit in an int.
    for (auto [lo, hi] : {std::pair{3, 3}, std::pair{5, 2}, std::pair{-1, -4}, std::pair{INT_MAX, INT_MIN}}) {
        EXPECT_EQ(r.range(lo, hi), lo) << lo << ", " << hi;
    }
}

// The width here is 2^32 - 1, too large for a signed int.
TEST(Random, IntRangeSpanningAllIntsReachesBothHalves) {
    Random r(9);
    bool negative = false, positive = false;
    for (int i = 0; i < 100; ++i) {
        const int v = r.range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        (v < 0 ? negative : positive) = true;
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
}

TEST(Random, IntRangeIsRoughlyUniform) {
    // Chi-square over ten buckets; 27.9 is the 0.1% tail for nine degrees of freedom.
    Random r(2024);
    constexpr int kDraws = 100000;
    int counts[10] = {};
    for (int i = 0; i < kDraws; ++i) ++counts[r.range(0, 10)];
    const double expected = kDraws / 10.0;
    double chi2 = 0;
    // With 10000 expected per bucket, a count of 10100 adds 100 * 100 / 10000 = 1 to the sum. The
    // fixed seed makes the outcome repeatable.
    for (int c : counts) chi2 += (c - expected) * (c - expected) / expected;
    EXPECT_LT(chi2, 27.9);
}

TEST(Random, FloatRangeStaysInsideAndReachesNearBothEnds) {
    struct Case { float lo, hi; };
    for (const Case c : {Case{0.f, 1.f}, Case{-1.f, 1.f}, Case{10.f, 10.5f}, Case{-300.f, -200.f},
                         Case{-1e-8f, 1.f}}) {
        SCOPED_TRACE(testing::Message() << "[" << c.lo << ", " << c.hi << "]");
        Random r(77);
        // Each starts at the opposite end, so any draw can move it.
        float lowest = c.hi, highest = c.lo;
        for (int i = 0; i < 100000; ++i) {
            const float v = r.range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            // Unlike the int overload, the upper bound itself is allowed.
            ASSERT_LE(v, c.hi);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        // A thousandth of the width: 0.1 for [-300, -200]. About 100 of the 100000 draws should
        // fall that close to each end.
        const float near = (c.hi - c.lo) * 1e-3f;
        EXPECT_LT(lowest - c.lo, near);
        EXPECT_LT(c.hi - highest, near);
    }
}

TEST(Random, FloatRangeWithEqualBoundsGivesThatValue) {
    Random r(1);
    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
}

TEST(Random, ValueStaysInUnitIntervalWithMeanNearHalf) {
    Random r(31);
    double sum = 0;
    constexpr int kDraws = 100000;
    for (int i = 0; i < kDraws; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        sum += v;
    }
    // The mean of this many uniform draws strays by about 0.001, so 0.01 leaves ample room.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

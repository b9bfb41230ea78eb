// SPDX-License-Identifier: MIT
// xoshiro256** (Blackman and Vigna), with the state filled from the seed by splitmix64 so
// that any seed, including 0, gives a well-mixed non-zero state.
#include "engine/random.h"

#include <algorithm>

#include "context_random.h"

namespace engine {

namespace {

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

Random::Random(uint64_t seed) {
    for (uint64_t& word : s_) word = splitmix64(seed);
}

uint64_t Random::next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // The span of two ints always fits in 32 bits unsigned; computed in 64 bits to avoid
    // signed overflow for ranges such as [INT_MIN, INT_MAX).
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - static_cast<int64_t>(lo));
    // Reject the lowest (2^64 mod span) draws so every residue is equally likely.
    const uint64_t threshold = (0 - span) % span;
    uint64_t r = next();
    while (r < threshold) r = next();
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 bits fit a float's mantissa exactly; dividing by 2^24 - 1 makes 1.0 reachable.
    return static_cast<float>(next() >> 40) / 16777215.0f;
}

float Random::range(float lo, float hi) {
    const float u = value();
    if (u >= 1.0f) return hi;
    const double r = static_cast<double>(lo) + (static_cast<double>(hi) - lo) * u;
    // Rounding back to float must not step outside the requested interval.
    return std::clamp(static_cast<float>(r), std::min(lo, hi), std::max(lo, hi));
}

namespace random {

Random& shared() { return detail::sharedRandom(); }
int range(int lo, int hi) { return detail::sharedRandom().range(lo, hi); }
float range(float lo, float hi) { return detail::sharedRandom().range(lo, hi); }
float value() { return detail::sharedRandom().value(); }
uint64_t nextSeed() { return detail::seedSource().next(); }

}  // namespace random

}  // namespace engine

// SPDX-License-Identifier: MIT
#pragma once
// Seedable random numbers. Integer ranges exclude their upper end; float ranges include both.
#include <cstdint>

namespace engine {

// A small, fast, reproducible generator (xoshiro-style); the same seed gives the same
// sequence on every platform.
class Random {
public:
    explicit Random(uint64_t seed = 0);
    // Uniform in [lo, hi); returns lo when hi <= lo.
    int range(int lo, int hi);
    // Uniform in [lo, hi], both ends included.
    float range(float lo, float hi);
    // Uniform in [0, 1].
    float value();
    uint64_t next();

private:
    uint64_t s_[4];
};

namespace random {
// The engine's shared generator (seeded from the run's seed).
Random& shared();
int range(int lo, int hi);
float range(float lo, float hi);
float value();
// A fresh seed for a component's own generator, derived from the run's seed.
uint64_t nextSeed();
}  // namespace random

}  // namespace engine

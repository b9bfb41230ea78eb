// SPDX-License-Identifier: MIT
// The long random-tapping measurements share their shape: hours of game time and a first seed
// from the environment (the bench scripts set them, CTest runs the defaults), split into runs
// of at most half an hour over four screen shapes, each run with a seed of its own.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace game::testing {

struct MonkeyScreen {
    int w, h;
};

inline double monkeyHours(const char* variable, double fallback) {
    const char* v = std::getenv(variable);
    return v ? std::atof(v) : fallback;
}

inline uint64_t monkeySeed(const char* variable) {
    const char* v = std::getenv(variable);
    return v ? std::strtoull(v, nullptr, 10) : 1;
}

// Calls run(seed, screen, hours) for each run; stops early when run returns false (a fatal
// failure in it).
template <class Run>
void splitIntoRuns(double hours, uint64_t firstSeed, uint64_t seedStep, Run run) {
    static constexpr MonkeyScreen kScreens[] = {{1280, 800}, {800, 480}, {2340, 1080}, {1024, 768}};
    const int runs = std::max(4, static_cast<int>(hours / 0.5 + 0.999));
    for (int r = 0; r < runs; ++r)
        if (!run(firstSeed + static_cast<uint64_t>(r) * seedStep, kScreens[r % 4], hours / runs)) return;
}

}  // namespace game::testing

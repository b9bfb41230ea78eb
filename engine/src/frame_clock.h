// SPDX-License-Identifier: MIT
#pragma once
// The run's clock: the game clock (seconds since start as of this frame), this frame's
// step and its number. Only the frame loop advances it (engine.cpp).

namespace engine::detail {

struct FrameClock {
    double now = 0;
    double dt = 0;
    long long frame = -1;
};

const FrameClock& clock();

// Whether something waiting for a time (and for a later frame) is due in this frame. The
// clock is a sum of frame steps: a small epsilon absorbs its rounding.
inline bool isDue(const FrameClock& clock, double due, long long minFrame) {
    constexpr double kTimeEpsilon = 1e-9;
    return clock.frame >= minFrame && clock.now + kTimeEpsilon >= due;
}

}  // namespace engine::detail

// SPDX-License-Identifier: MIT
#pragma once
// Whether a frame has anything to do (idle.cpp). A screen that has drawn the same picture for
// a while, with nothing scheduled (no tween, routine, delayed call, removal, scene load or
// wake-up asked for) and no input, takes still passes: they visit no component, draw nothing
// and let the platform sleep until the next scheduled thing or the next event.
#include <atomic>
#include <optional>
#include <set>

#include "engine/draw.h"

namespace engine::detail {

struct IdleState {
    DrawList lastDrawn;                   // the picture the last drawn pass made
    std::optional<double> settledSince;   // game time since which it has not changed
    std::multiset<double> wakeAt;         // the wake-ups asked for (engine::wakeAt), earliest first
    std::atomic<bool> wakeSoon{false};    // a pass asked for from any thread (engine::wakeSoon)
    bool changed = false;                 // a component was enabled or disabled since the last pass
    bool startsDue = true;                // a component went live since the starts were last run
    long long stillPasses = 0;            // how many passes were still, for the run's record
};

IdleState& idleState();

// The game time of the next thing scheduled, or nothing; a time not later than now when the
// coming pass has work.
std::optional<double> nextScheduled();

// Whether this pass, with no input read, can be a still one.
bool stillPass();
// Whether the next pass, with no input, will be a still one (nothing is consumed).
bool stillNext();

// A component went live or stopped (an object shown or hidden, also from outside a pass, as
// a page's call into the game does): the next pass is not a still one.
void noteChange();

// After a drawn pass: notes whether its picture is the one before.
void noteDrawn(const DrawList& list, double now);

}  // namespace engine::detail

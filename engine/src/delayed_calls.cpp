// SPDX-License-Identifier: MIT
// Delayed calls: each belongs to a component and goes with it.
#include "delayed_calls.h"

#include "frame_clock.h"
#include "lifecycle.h"

namespace engine {

namespace detail {

// Only empties the functions and leaves the entries in place: runCalls may be walking the vector
// by index when a running call cancels others.
void dropCallsOf(const Component& comp) {
    DelayedCalls& calls = delayedCalls();
    Handle<Component> h = comp.handle();
    for (DelayedCall& d : calls.calls)
        if (d.owner == h) d.call = nullptr;
}

void runCalls() {
    DelayedCalls& calls = delayedCalls();
    const FrameClock& now = clock();
    // By index over the calls that exist now: a call may schedule more.
    size_t n = calls.calls.size();
    for (size_t i = 0; i < n; ++i) {
        DelayedCall& d = calls.calls[i];
        if (!d.call) continue;
        if (!d.owner.valid()) {
            d.call = nullptr;
            continue;
        }
        if (!isDue(now, d.due, d.minFrame)) continue;
        // Moved out before it runs: the call may schedule another, and that push_back can
        // reallocate the vector and leave d dangling. While it runs, isInvoking no longer counts
        // it.
        std::function<void()> call = std::move(d.call);
        d.call = nullptr;
        Component* owner = d.owner.get();
        guarded(*owner, "invoke", call);
    }
}

void compactCalls() {
    std::erase_if(delayedCalls().calls, [](const DelayedCall& d) { return !d.call; });
}

}  // namespace detail

void Component::scheduleCall(std::function<void()> call, double seconds) {
    const detail::FrameClock& now = detail::clock();
    // The frame bound keeps even a zero delay out of the current frame: scheduled in frame 10 at
    // time 2.0 with 0.5 seconds, a call is due at 2.5 and not before frame 11.
    detail::delayedCalls().calls.push_back({handle(), std::move(call), now.now + seconds, now.frame + 1});
}

void Component::cancelInvoke() { detail::dropCallsOf(*this); }

bool Component::isInvoking() const {
    Handle<Component> h = handle();
    for (const detail::DelayedCall& d : detail::delayedCalls().calls)
        if (d.owner == h && d.call) return true;
    return false;
}

}  // namespace engine

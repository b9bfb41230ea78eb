// SPDX-License-Identifier: MIT
// Removals at the end of a frame: destroy(object, delay) and destroy(component).
#include "removals.h"

#include "engine/world.h"
#include "frame_clock.h"
#include "lifecycle.h"

namespace engine {

namespace detail {

void runRemovals(double now) {
    RemovalQueue& queue = removals();
    std::vector<PendingRemoval> due, later;
    // The 1e-9 slack absorbs rounding: 0.1 + 0.2 is slightly above 0.3, yet counts as due at 0.3.
    for (auto& r : queue.pending) (r.due <= now + 1e-9 ? due : later).push_back(r);
    // Swapped before anything is destroyed, so a destroy() made during the loop below waits for
    // the next run instead of growing the list being walked.
    queue.pending.swap(later);
    for (auto& r : due) {
        // Checked again because the handle may have gone stale while queued.
        if (r.object.valid()) {
            destroyNow(r.object);
        } else if (Component* comp = r.component.get()) {
            removeComponentNow(*comp);
        }
    }
}

}  // namespace detail

void destroy(ObjectHandle object, double delay) {
    if (!object.valid()) return;
    // With no delay, or a negative one, the next run takes it.
    detail::removals().pending.push_back({object, {}, detail::clock().now + delay});
}

void destroy(Handle<Component> component) {
    if (!component.valid()) return;
    detail::removals().pending.push_back({{}, component, detail::clock().now});
}

}  // namespace engine

// SPDX-License-Identifier: MIT
#pragma once
// Removals waiting for the end of a frame, or for their delay (removals.cpp).
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace engine::detail {

// One of the two is set: an object tree or a single component.
struct PendingRemoval {
    ObjectHandle object;
    Handle<Component> component;
    double due = 0;
};

struct RemovalQueue {
    std::vector<PendingRemoval> pending;
};

RemovalQueue& removals();

// Removes what is due by the clock's time; later ones wait.
void runRemovals(double now);

}  // namespace engine::detail

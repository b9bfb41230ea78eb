// SPDX-License-Identifier: MIT
#pragma once
// Delayed calls (invoke): each belongs to a component and is dropped with it (delayed_calls.cpp).
#include <functional>
#include <vector>

#include "engine/component.h"

namespace engine::detail {

struct DelayedCall {
    Handle<Component> owner;
    std::function<void()> call;  // empty once run or dropped
    double due = 0;
    long long minFrame = 0;
};

struct DelayedCalls {
    std::vector<DelayedCall> calls;
};

DelayedCalls& delayedCalls();

void dropCallsOf(const Component& c);
void runCalls();
// Drops the entries of calls that have run or been dropped.
void compactCalls();

}  // namespace engine::detail

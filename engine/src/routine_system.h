// SPDX-License-Identifier: MIT
#pragma once
// The routine scheduler: each routine is a coroutine owned by a component (routines.cpp).
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"

namespace engine::detail {

struct RoutineSlot {
    RoutineId id = 0;
    Handle<Component> owner;
    Routine::Handle coroutine;
    bool running = false;   // inside resume(): destroying the frame now would be unsafe
    bool stopped = false;   // to be destroyed as soon as it is not running
};

struct RoutineSystem {
    std::vector<RoutineSlot> slots;
    RoutineId nextId = 1;
};

RoutineSystem& routines();

void stopRoutinesOf(const Component& c);
void runRoutines();
// Drops the slots of routines that have ended.
void compactRoutines();
// Destroys every coroutine frame (the run ends).
void destroyRoutines();

}  // namespace engine::detail

// SPDX-License-Identifier: MIT
// The routine scheduler. A routine belongs to a component and goes with it.
#include <algorithm>

#include "engine/app.h"
#include "engine/error.h"
#include "engine/object.h"
#include "frame_clock.h"
#include "routine_system.h"

namespace engine {

namespace {

// Runs coroutines that belong to components, step by step, and frees their frames. startRoutine
// adds a slot to the shared RoutineSystem and takes the first step at once; runRoutines later
// resumes those whose wait is due. A frame must not be destroyed while it executes, so a stop from
// inside a step only sets a flag, which resumeAt acts on once resume returns. Emptied slots keep
// their place until compactRoutines erases them.
void logRoutineError(const Handle<Component>& owner, const std::exception_ptr& error) {
    std::string who = "<removed>";
    // The step that threw may also have removed its own component, so the name is looked up with
    // care.
    if (Component* comp = owner.get()) {
        GameObject* o = comp->object().get();
        who = (o ? o->name() : std::string("<removed>")) + "/" + comp->typeName();
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        logError(who + " routine: " + e.what());
    } catch (...) {
        logError(who + " routine: unknown error");
    }
}

// Runs one step of routine i. The list may grow while it runs, so it is indexed again after.
void resumeAt(detail::RoutineSystem& routines, size_t i) {
    // The handle is copied out because a routine started during the step can reallocate the slots.
    Routine::Handle h = routines.slots[i].coroutine;
    routines.slots[i].running = true;
    h.resume();
    detail::RoutineSlot& s = routines.slots[i];
    s.running = false;
    // The exception lives in the promise, inside the frame, so it is read before the destroy
    // below.
    if (h.promise().error) logRoutineError(s.owner, h.promise().error);
    if (h.done() || s.stopped) {
        h.destroy();
        s.coroutine = {};
        s.stopped = true;
    }
}

// Marks the slot stopped; its frame goes now unless it is the one running.
void stopSlot(detail::RoutineSlot& s) {
    s.stopped = true;
    if (!s.running && s.coroutine) {
        s.coroutine.destroy();
        s.coroutine = {};
    }
}
}  // namespace

namespace detail {
double routineClock() { return clock().now; }
long long routineFrame() { return clock().frame; }

void stopRoutinesOf(const Component& comp) {
    Handle<Component> h = comp.handle();
    for (RoutineSlot& s : routines().slots)
        if (s.owner == h && !s.stopped) stopSlot(s);
}

void runRoutines() {
    RoutineSystem& system = routines();
    const FrameClock& now = clock();
    // Routines started during this pass lie past n: they have had their first step in startRoutine
    // and wait for the next pass.
    size_t n = system.slots.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineSlot& s = system.slots[i];
        if (s.stopped || !s.coroutine) continue;
        if (!s.owner.valid()) {
            s.stopped = true;
            s.coroutine.destroy();
            s.coroutine = {};
            continue;
        }
        auto& p = s.coroutine.promise();
        if (isDue(now, p.wakeTime, p.wakeFrame)) resumeAt(system, i);
    }
}

void compactRoutines() {
    // A slot stopped during its own step still holds its coroutine, and stays until resumeAt has
    // freed it.
    std::erase_if(routines().slots, [](const RoutineSlot& s) { return s.stopped && !s.running && !s.coroutine; });
}

void destroyRoutines() {
    RoutineSystem& system = routines();
    for (RoutineSlot& s : system.slots)
        if (s.coroutine) s.coroutine.destroy();
    system.slots.clear();
}
}  // namespace detail

RoutineId Component::startRoutine(Routine routine) {
    // From here the frame is no longer the Routine's, so each way out must destroy it or put it in
    // a slot. An empty routine gives 0, which is no slot's id since ids start at 1.
    Routine::Handle h = routine.release();
    if (!h) return 0;
    GameObject* o = owner_.get();
    if (!o || !o->activeInHierarchy()) {
        h.destroy();
        throw EngineError("cannot start a routine on " + (o ? o->name() : std::string("a removed object")) +
                          ": the object is inactive (activate it first)");
    }
    detail::RoutineSystem& routines = detail::routines();
    RoutineId id = routines.nextId++;
    routines.slots.push_back({id, handle(), h, false, false});
    // Runs up to the first suspension before the caller has the id.
    resumeAt(routines, routines.slots.size() - 1);
    return id;
}

void Component::stopRoutine(RoutineId id) {
    for (detail::RoutineSlot& s : detail::routines().slots)
        if (s.id == id && !s.stopped) stopSlot(s);
}

void Component::stopAllRoutines() { detail::stopRoutinesOf(*this); }

}  // namespace engine

// SPDX-License-Identifier: MIT
// The routine scheduler and delayed calls. Both belong to a component and go with it.
#include <algorithm>

#include "context.h"
#include "engine/app.h"
#include "lifecycle.h"
#include "routine_system.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-9;  // the clock is a sum of frame steps

bool isDue(double due, long long minFrame) {
    Context& c = ctx();
    return c.frame >= minFrame && c.now + kTimeEpsilon >= due;
}

void logRoutineError(const Handle<Component>& owner, const std::exception_ptr& error) {
    std::string who = "<removed>";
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
void resumeAt(size_t i) {
    Context& c = ctx();
    Routine::Handle h = c.routines[i].coroutine;
    c.routines[i].running = true;
    h.resume();
    RoutineSlot& s = c.routines[i];
    s.running = false;
    if (h.promise().error) logRoutineError(s.owner, h.promise().error);
    if (h.done() || s.stopped) {
        h.destroy();
        s.coroutine = {};
        s.stopped = true;
    }
}
}  // namespace

namespace detail {
double routineClock() { return ctx().now; }
long long routineFrame() { return ctx().frame; }

void stopRoutinesOf(const Component& comp) {
    Context& c = ctx();
    Handle<Component> h = comp.handle();
    for (RoutineSlot& s : c.routines) {
        if (!(s.owner == h) || s.stopped) continue;
        s.stopped = true;
        if (!s.running && s.coroutine) {
            s.coroutine.destroy();
            s.coroutine = {};
        }
    }
}

void dropCallsOf(const Component& comp) {
    Context& c = ctx();
    Handle<Component> h = comp.handle();
    for (DelayedCall& d : c.calls)
        if (d.owner == h) d.call = nullptr;
}

void runRoutines() {
    Context& c = ctx();
    size_t n = c.routines.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineSlot& s = c.routines[i];
        if (s.stopped || !s.coroutine) continue;
        if (!s.owner.valid()) {
            s.stopped = true;
            s.coroutine.destroy();
            s.coroutine = {};
            continue;
        }
        auto& p = s.coroutine.promise();
        if (isDue(p.wakeTime, p.wakeFrame)) resumeAt(i);
    }
}

void compactRoutines() {
    Context& c = ctx();
    c.routines.erase(std::remove_if(c.routines.begin(), c.routines.end(),
                                    [](const RoutineSlot& s) { return s.stopped && !s.running && !s.coroutine; }),
                     c.routines.end());
    c.calls.erase(std::remove_if(c.calls.begin(), c.calls.end(), [](const DelayedCall& d) { return !d.call; }),
                  c.calls.end());
}

void runCalls() {
    Context& c = ctx();
    size_t n = c.calls.size();
    for (size_t i = 0; i < n; ++i) {
        if (!c.calls[i].call) continue;
        if (!c.calls[i].owner.valid()) {
            c.calls[i].call = nullptr;
            continue;
        }
        if (!isDue(c.calls[i].due, c.calls[i].minFrame)) continue;
        std::function<void()> call = std::move(c.calls[i].call);
        c.calls[i].call = nullptr;
        Component* owner = c.calls[i].owner.get();
        guarded(*owner, "invoke", call);
    }
}
}  // namespace detail

RoutineId Component::startRoutine(Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    GameObject* o = owner_.get();
    if (!o || !o->activeInHierarchy()) {
        h.destroy();
        throw EngineError("cannot start a routine on " + (o ? o->name() : std::string("a removed object")) +
                          ": the object is inactive (activate it first)");
    }
    Context& c = ctx();
    RoutineId id = c.nextRoutineId++;
    c.routines.push_back({id, handle(), h, false, false});
    resumeAt(c.routines.size() - 1);
    return id;
}

void Component::stopRoutine(RoutineId id) {
    for (RoutineSlot& s : ctx().routines) {
        if (s.id != id || s.stopped) continue;
        s.stopped = true;
        if (!s.running && s.coroutine) {
            s.coroutine.destroy();
            s.coroutine = {};
        }
    }
}

void Component::stopAllRoutines() { detail::stopRoutinesOf(*this); }

void Component::scheduleCall(std::function<void()> call, double seconds) {
    Context& c = ctx();
    c.calls.push_back({handle(), std::move(call), c.now + seconds, c.frame + 1});
}

void Component::cancelInvoke() { detail::dropCallsOf(*this); }

bool Component::isInvoking() const {
    Handle<Component> h = handle();
    for (const DelayedCall& d : ctx().calls)
        if (d.owner == h && d.call) return true;
    return false;
}

}  // namespace engine

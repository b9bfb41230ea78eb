// SPDX-License-Identifier: MIT
#pragma once
// The observers of a run (traces, tests) and how the engine tells them what happened.
#include <utility>
#include <vector>

#include "engine/engine.h"

namespace engine::detail {

struct ObserverList {
    std::vector<Observer*> list;

    // Over a copy: an observer may detach itself while it is told.
    template <class F>
    void notify(F&& f) {
        for (Observer* o : std::vector<Observer*>(list)) f(*o);
    }
};

ObserverList& observers();

template <class F>
void notify(F&& f) {
    observers().notify(std::forward<F>(f));
}

}  // namespace engine::detail

// SPDX-License-Identifier: MIT
#pragma once
// For calls whose failure the caller has decided to ignore (an optional collaborator such as
// an ad network): the failure is written to the log, so it still shows in traces, and the
// caller goes on.
#include <exception>
#include <string>

#include "engine/app.h"

namespace engine {

// Runs f. An exception from it is logged as "<what> failed: <message>" and goes no further.
// Returns whether f finished.
template <class F>
bool ignoreFailure(const char* what, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        log(std::string(what) + " failed: " + e.what());
    } catch (...) {
        log(std::string(what) + " failed");
    }
    return false;
}

}  // namespace engine

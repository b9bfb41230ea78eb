// SPDX-License-Identifier: MIT
// The application services: the clock, the log, web addresses, quitting and the record.
#include "engine/app.h"

#include <iostream>

#include "frame_clock.h"
#include "host.h"
#include "observers.h"
#include "run_state.h"

namespace engine {

double timeNow() { return detail::clock().now; }
double deltaTime() { return detail::clock().dt; }
long long frameCount() { return detail::clock().frame; }

void log(const std::string& line) {
    detail::notify([&](Observer& o) { o.onLog(line, false); });
}

void logError(const std::string& line) {
    // The observer list belongs to the run's context, and asking for it while no engine is running
    // throws, so an error from outside a run goes to stderr instead.
    if (!detail::engineRunning()) {
        std::cerr << "error: " << line << '\n';
        return;
    }
    detail::notify([&](Observer& o) { o.onLog(line, true); });
}

void openUrl(const std::string& url) {
    detail::backend().openUrl(url);
    detail::notify([&](Observer& o) { o.onUrl(url); });
}

void quit() {
    detail::runState().quit = true;
    detail::notify([](Observer& o) { o.onQuit(); });
}

void recordEvent(const std::string& type, const std::vector<std::pair<std::string, std::string>>& fields) {
    detail::notify([&](Observer& o) { o.onEvent(type, fields); });
}

namespace detail {
// Only the first reason is kept and logged; a later call still sets quit but changes nothing else.
void failRun(const std::string& why) {
    RunState& run = runState();
    run.quit = true;
    if (!run.failure.empty()) return;
    // Stored before logging, so an observer that calls failRun again from onLog meets the check
    // above and returns instead of recursing.
    run.failure = why;
    logError(why);
}
}  // namespace detail

}  // namespace engine

// SPDX-License-Identifier: MIT
#pragma once
// Whether the run goes on: a quit asked for, or the reason it cannot go on.
#include <string>
#include <vector>

namespace engine::detail {

struct RunState {
    bool quit = false;
    std::string failure;  // set once by failRun
    std::vector<std::string> startupErrors;  // logged before any observer could hear them; sent in frame 0
};

RunState& runState();
// Whether an engine is running (the accessors of its systems throw otherwise).
bool engineRunning();

// Ends the run: the first reason is kept, logged as an error, and the frame loop stops.
void failRun(const std::string& why);

}  // namespace engine::detail

// SPDX-License-Identifier: MIT
#pragma once
// SIGTERM and SIGINT end a run between two frames, not in the middle of one: the frame loop
// asks after each frame, then leaves through its normal way out, so the run's temporary
// folder is removed and an unfinished screenshot is not written.

#include <atomic>
#include <functional>
#include <thread>

namespace game {

// Catches SIGTERM and SIGINT from now on (before SDL starts, which then leaves them to us).
void catchStopSignals();
// The signal that asked the run to stop, or 0.
int stopSignal();
// The exit status of a run stopped by that signal: 128 + its number, as a shell reports it.
int stoppedStatus(int signal);

// While it lives, a stop signal also calls wake (on a thread of its own), so a frame loop
// asleep until the next input (a still screen) wakes to see the signal at once.
class StopSignalWaker {
public:
    explicit StopSignalWaker(std::function<void()> wake);
    ~StopSignalWaker();
    StopSignalWaker(const StopSignalWaker&) = delete;
    StopSignalWaker& operator=(const StopSignalWaker&) = delete;

private:
    std::function<void()> wake_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace game

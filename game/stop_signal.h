// SPDX-License-Identifier: MIT
#pragma once
// SIGTERM and SIGINT end a run between two frames, not in the middle of one: the frame loop
// asks after each frame, then leaves through its normal way out, so the run's temporary
// folder is removed and an unfinished screenshot is not written.

namespace game {

// Catches SIGTERM and SIGINT from now on (before SDL starts, which then leaves them to us).
void catchStopSignals();
// The signal that asked the run to stop, or 0.
int stopSignal();
// The exit status of a run stopped by that signal: 128 + its number, as a shell reports it.
int stoppedStatus(int signal);

}  // namespace game

// SPDX-License-Identifier: MIT
#include "game/stop_signal.h"

#include <csignal>

namespace game {

namespace {

// The one thing a signal handler may safely do: set a flag the frame loop reads. It is the
// program's only global, outside the engine and the game.
volatile std::sig_atomic_t caught = 0;

extern "C" void onStopSignal(int signal) { caught = signal; }

}  // namespace

void catchStopSignals() {
#if defined(__unix__) || defined(__APPLE__)
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // A second signal ends the run at once, should a frame never finish.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
#else
    std::signal(SIGTERM, onStopSignal);
    std::signal(SIGINT, onStopSignal);
#endif
}

int stopSignal() { return caught; }

int stoppedStatus(int signal) { return 128 + signal; }

}  // namespace game

// SPDX-License-Identifier: MIT
#include "game/stop_signal.h"

#include <csignal>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <semaphore.h>

#include <cerrno>
#endif

namespace game {

namespace {

// The two things a signal handler may safely do: set a flag the frame loop reads, and post
// a semaphore that a waker thread waits on. They are the program's only globals, outside
// the engine and the game.
volatile std::sig_atomic_t caught = 0;
#if defined(__unix__) || defined(__APPLE__)
sem_t posted;

extern "C" void onStopSignal(int signal) {
    caught = signal;
    sem_post(&posted);
}
#else
extern "C" void onStopSignal(int signal) { caught = signal; }
#endif

}  // namespace

void catchStopSignals() {
#if defined(__unix__) || defined(__APPLE__)
    sem_init(&posted, 0, 0);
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

#if defined(__unix__) || defined(__APPLE__)
StopSignalWaker::StopSignalWaker(std::function<void()> wake) : wake_(std::move(wake)) {
    thread_ = std::thread([this] {
        while (sem_wait(&posted) != 0 && errno == EINTR) {
        }
        if (!done_) wake_();
    });
}

StopSignalWaker::~StopSignalWaker() {
    done_ = true;
    sem_post(&posted);
    thread_.join();
}
#else
StopSignalWaker::StopSignalWaker(std::function<void()>) {}
StopSignalWaker::~StopSignalWaker() = default;
#endif

int stoppedStatus(int signal) { return 128 + signal; }

}  // namespace game

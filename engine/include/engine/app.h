// SPDX-License-Identifier: MIT
#pragma once
// Application services: the clock, the log, web addresses, quitting.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Seconds of game time since start, as of this frame.
double timeNow();
// Length of the last frame in seconds.
double deltaTime();
// Frames since start; the first frame is 0.
long long frameCount();

void log(const std::string& line);
void logError(const std::string& line);

void openUrl(const std::string& url);
void quit();

// Asks for a pass by this game time even on a still screen (one that draws nothing new and
// has nothing scheduled, which otherwise sleeps until input comes): for a change that only
// the clock brings and that an update() looks for, such as an ad that is ready at a time.
// Tweens, routines and delayed calls need none.
void wakeAt(double gameTime);
// The same for the coming pass, from any thread: for results that a platform thread hands to
// the main thread through a queue that an update() drains.
void wakeSoon();

// Adds an event of the game's own to the run's record (traces, tests).
void recordEvent(const std::string& type, const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace engine

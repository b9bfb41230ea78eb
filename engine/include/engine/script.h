// SPDX-License-Identifier: MIT
#pragma once
// Scripted input for headless runs: lines of "at T ACTION", T in seconds of game clock.
//   tap P | press P | move P | release P | drag P Q D
// A point P is "X,Y" in world units or "@NAME": the world position of the active object of
// that name, or the centre of the UI element of that name. Blank lines and lines starting
// with '#' are skipped.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/headless.h"
#include "engine/math.h"

namespace engine {

struct ScriptPoint {
    bool named = false;
    std::string name;  // when named
    Vec2 world;        // otherwise
};

struct ScriptAction {
    enum class Kind { Tap, Press, Move, Release, Drag };
    double at = 0;
    Kind kind = Kind::Tap;
    ScriptPoint p, q;     // q: drag target
    double duration = 0;  // drag
    int line = 0;
};

// Longer scripts are refused: several hours of taps fit many times over.
constexpr size_t kMaxScriptBytes = 8u << 20;

// Throws EngineError naming the line number and what is wrong. Times and durations are
// finite, non-negative numbers of seconds written as the whole word.
std::vector<ScriptAction> parseScript(const std::string& text);

// Feeds a script to a headless backend, one frame at a time.
class ScriptPlayer {
public:
    // note receives a line for each action skipped because its point names no object.
    ScriptPlayer(std::vector<ScriptAction> actions, HeadlessBackend& backend,
                 std::function<void(const std::string&)> note);
    // Gives the events to sink instead: for a backend that takes injected events (SDL's).
    ScriptPlayer(std::vector<ScriptAction> actions, std::function<void(const InputEvent&)> sink,
                 std::function<void(const std::string&)> note);
    // Call before each frame with the time that frame will have.
    void beforeFrame(double frameTime);

private:
    bool resolve(const ScriptPoint& p, const ScriptAction& a, Vec2& screen);
    void push(InputEvent::Type type, Vec2 screen);

    struct Drag {
        Vec2 from, to;
        double start = 0, duration = 0;
    };
    std::vector<ScriptAction> actions_;
    size_t next_ = 0;
    size_t wokeFor_ = static_cast<size_t>(-1);  // the action whose pass was last asked for
    std::function<void(const InputEvent&)> sink_;
    std::function<void(const std::string&)> note_;
    std::vector<Drag> drags_;
    std::vector<Vec2> pendingReleases_;  // taps: released the frame after
};

}  // namespace engine

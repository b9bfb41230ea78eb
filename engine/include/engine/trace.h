// SPDX-License-Identifier: MIT
#pragma once
// A trace of a run as JSON lines, one event each, with the game clock "t" and frame "f":
// scene, spawn, destroy, sound, log, url, pref, error, and events the game adds.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"

namespace engine {

using TraceFields = std::vector<std::pair<std::string, std::string>>;

class TraceWriter : public Observer {
public:
    explicit TraceWriter(std::ostream& out) : out_(out) {}
    // Writes {"t":..,"f":..,"type":type, fields...}; values are written as JSON strings
    // unless they are marked as numbers with number().
    void write(const std::string& type, const TraceFields& fields);
    static std::string number(double v);

    void onScene(const std::string& name, int index) override;
    void onSpawn(const std::string& name, Vec3 position) override;
    void onDestroy(const std::string& name) override;
    void onSound(const std::string& clip, const std::string& source, bool oneShot) override;
    void onLog(const std::string& line, bool error) override;
    void onUrl(const std::string& url) override;
    void onPref(const std::string& key, const std::string& value) override;
    void onEvent(const std::string& type, const TraceFields& fields) override { write(type, fields); }

private:
    std::ostream& out_;
};

// The text as the inside of a JSON string. Bytes that are not UTF-8 (a name taken from a
// script, say) become U+FFFD, so every trace line is valid JSON.
std::string jsonEscape(const std::string& s);

}  // namespace engine

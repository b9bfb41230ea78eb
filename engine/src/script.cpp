// SPDX-License-Identifier: MIT
#include "engine/script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "engine/app.h"
#include "engine/camera.h"
#include "engine/error.h"
#include "engine/world.h"
#include "systems.h"

namespace engine {

namespace {

// A line as an error message shows it: control bytes (a NUL, an escape) as \xHH, so a message
// on a terminal is the line and nothing else.
std::string printable(const std::string& raw) {
    std::string out;
    for (unsigned char ch : raw) {
        if (ch < 0x20 || ch == 0x7f) {
            const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[ch >> 4];
            out += hex[ch & 15];
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

// A decimal number: the whole word, finite. One too small to tell from 0 is 0 (or near it),
// as any reader of decimals takes it; "nan", "inf", "1e999" and "5abc" are not numbers.
std::optional<double> parseNumber(const std::string& word) {
    if (word.empty() || std::isspace(static_cast<unsigned char>(word[0]))) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (end != word.c_str() + word.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<float> parseCoordinate(const std::string& word) {
    std::optional<double> v = parseNumber(word);
    if (!v || !std::isfinite(static_cast<float>(*v))) return std::nullopt;
    return static_cast<float>(*v);
}

ScriptPoint parsePoint(const std::string& word, int line) {
    ScriptPoint p;
    if (!word.empty() && word[0] == '@') {
        p.named = true;
        p.name = word.substr(1);
        if (p.name.empty()) throw EngineError("script line " + std::to_string(line) + ": empty name after @");
        return p;
    }
    const size_t comma = word.find(',');
    const std::optional<float> x = comma == std::string::npos ? std::nullopt : parseCoordinate(word.substr(0, comma));
    const std::optional<float> y = comma == std::string::npos ? std::nullopt : parseCoordinate(word.substr(comma + 1));
    if (!x || !y)
        throw EngineError("script line " + std::to_string(line) + ": \"" + printable(word) +
                          "\" is not a point (X,Y or @NAME)");
    p.world = {*x, *y};
    return p;
}

// A number of seconds: the whole word, finite and not negative ("nan", "inf" and "5abc" are
// not). nullopt otherwise.
std::optional<double> parseSeconds(const std::string& word) {
    std::optional<double> v = parseNumber(word);
    if (v && *v >= 0) return v;
    return std::nullopt;
}

}  // namespace

std::vector<ScriptAction> parseScript(const std::string& text) {
    if (text.size() > kMaxScriptBytes)
        throw EngineError("a script is at most " + std::to_string(kMaxScriptBytes) + " bytes, not " +
                          std::to_string(text.size()));
    std::vector<ScriptAction> out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty() || w[0][0] == '#') continue;
        auto fail = [&](const std::string& why) {
            throw EngineError("script line " + std::to_string(lineNo) + ": " + printable(why) + ": " + printable(raw));
        };
        if (w[0] != "at" || w.size() < 3) fail("expected \"at T ACTION\"");
        ScriptAction a;
        a.line = lineNo;
        if (std::optional<double> at = parseSeconds(w[1])) a.at = *at;
        else fail("\"" + w[1] + "\" is not a time in seconds");
        const std::string& verb = w[2];
        size_t args = w.size() - 3;
        if (verb == "drag") {
            if (args != 3) fail("drag takes P Q D");
            a.kind = ScriptAction::Kind::Drag;
            a.p = parsePoint(w[3], lineNo);
            a.q = parsePoint(w[4], lineNo);
            if (std::optional<double> d = parseSeconds(w[5])) a.duration = *d;
            else fail("\"" + w[5] + "\" is not a duration in seconds");
        } else {
            if (args != 1) fail(verb + " takes one point");
            if (verb == "tap") a.kind = ScriptAction::Kind::Tap;
            else if (verb == "press") a.kind = ScriptAction::Kind::Press;
            else if (verb == "move") a.kind = ScriptAction::Kind::Move;
            else if (verb == "release") a.kind = ScriptAction::Kind::Release;
            else fail("unknown action \"" + verb + "\"");
            a.p = parsePoint(w[3], lineNo);
        }
        out.push_back(a);
    }
    std::stable_sort(out.begin(), out.end(), [](const ScriptAction& a, const ScriptAction& b) { return a.at < b.at; });
    return out;
}

// The sink holds a reference to the backend, which must outlive this player.
ScriptPlayer::ScriptPlayer(std::vector<ScriptAction> actions, HeadlessBackend& backend,
                           std::function<void(const std::string&)> note)
    : ScriptPlayer(std::move(actions), [&backend](const InputEvent& e) { backend.push(e); }, std::move(note)) {}

// Both callbacks are called without a check, so neither may be empty, and the actions must already
// be sorted by time.
ScriptPlayer::ScriptPlayer(std::vector<ScriptAction> actions, std::function<void(const InputEvent&)> sink,
                           std::function<void(const std::string&)> note)
    : actions_(std::move(actions)), sink_(std::move(sink)), note_(std::move(note)) {}

// Finds the screen position at the moment the action runs, so a named object is hit where it is
// then. On failure it sends a note, returns false and leaves screen untouched.
bool ScriptPlayer::resolve(const ScriptPoint& p, const ScriptAction& a, Vec2& screen) {
    Camera* cam = Camera::main();
    if (p.named) {
        // A UI element first: its object's transform is not where it is drawn.
        if (std::optional<Vec2> c = detail::uiElementCenter(p.name)) {
            screen = *c;
            return true;
        }
        if (ObjectHandle o = find(p.name); o && cam) {
            Vec3 s = cam->worldToScreenPoint(o->position());
            screen = {s.x, s.y};
            return true;
        }
        note_("script line " + std::to_string(a.line) + ": no object named " + p.name + "; action skipped");
        return false;
    }
    if (!cam) {
        note_("script line " + std::to_string(a.line) + ": no main camera for a world point; action skipped");
        return false;
    }
    Vec3 s = cam->worldToScreenPoint({p.world.x, p.world.y, 0});
    screen = {s.x, s.y};
    return true;
}

void ScriptPlayer::push(InputEvent::Type type, Vec2 screen) { sink_({type, screen, 0}); }

void ScriptPlayer::beforeFrame(double t) {
    constexpr double eps = 1e-9;
    for (Vec2 r : pendingReleases_) push(InputEvent::Type::PointerUp, r);
    pendingReleases_.clear();
    // Drags in progress move every frame and release at their end. Finished ones are
    // dropped in one pass, so many ending together cost no more than many running.
    size_t kept = 0;
    for (size_t i = 0; i < drags_.size(); ++i) {
        const Drag& d = drags_[i];
        double k = d.duration <= 0 ? 1.0 : std::min(1.0, (t - d.start) / d.duration);
        Vec2 at = d.from + (d.to - d.from) * static_cast<float>(k);
        push(InputEvent::Type::PointerMove, at);
        if (k >= 1.0 - eps) push(InputEvent::Type::PointerUp, d.to);
        else drags_[kept++] = d;
    }
    drags_.resize(kept);
    while (next_ < actions_.size() && actions_[next_].at <= t + eps) {
        const ScriptAction& a = actions_[next_++];
        Vec2 s;
        if (!resolve(a.p, a, s)) continue;
        switch (a.kind) {
        case ScriptAction::Kind::Tap:
            push(InputEvent::Type::PointerDown, s);
            pendingReleases_.push_back(s);
            break;
        case ScriptAction::Kind::Press: push(InputEvent::Type::PointerDown, s); break;
        case ScriptAction::Kind::Move: push(InputEvent::Type::PointerMove, s); break;
        case ScriptAction::Kind::Release: push(InputEvent::Type::PointerUp, s); break;
        case ScriptAction::Kind::Drag: {
            Vec2 q;
            if (!resolve(a.q, a, q)) continue;
            push(InputEvent::Type::PointerDown, s);
            drags_.push_back({s, q, t, a.duration});
            break;
        }
        }
    }
    // A still screen sleeps until input comes, and the script's next action is input that
    // only this player knows of: the pass for it is asked for, once per action.
    if (next_ < actions_.size() && wokeFor_ != next_) {
        wokeFor_ = next_;
        wakeAt(actions_[next_].at);
    }
}

}  // namespace engine

// SPDX-License-Identifier: MIT
#include "game/bench_log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

// Fixed notation with the given number of decimals: number(1.5, 3) gives "1.500". The buffer
// bounds the length, and a longer result would be cut.
std::string number(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// The sample at quantile q of sorted values (nearest rank).
double quantile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return 0;
    // With 4 samples, q = 0.5 gives rank 2 and so index 1, while q = 0.99 gives ceil(3.96) = 4 and
    // so index 3. Ranks count from 1, hence the step down, and the clamps keep the index inside
    // the list.
    size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
}

// Scene names are the build list's own: letters and digits, but quoted safely all the same.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '"' || ch == '\\') out += '\\';
        // Control characters are dropped. The cast keeps bytes from 0x80 up, which would compare
        // as negative where char is signed.
        if (static_cast<unsigned char>(ch) >= 0x20) out += ch;
    }
    return out + "\"";
}

}  // namespace

BenchLog::BenchLog(const std::string& file) : out_(file) {}

BenchLog::~BenchLog() {
    for (const std::string& name : order_) {
        SceneFrames& f = frames_[name];
        // quantile() needs ascending values, and the maximum below is read from the back.
        std::sort(f.work.begin(), f.work.end());
        out_ << "{\"event\":\"frames\",\"scene\":" << quoted(name) << ",\"count\":" << f.work.size()
             << ",\"drawn\":" << f.drawn << ",\"p50_ms\":" << number(quantile(f.work, 0.5) * 1000, 3)
             << ",\"p99_ms\":" << number(quantile(f.work, 0.99) * 1000, 3)
             << ",\"max_ms\":" << number(f.work.empty() ? 0 : f.work.back() * 1000, 3) << "}\n";
    }
    out_.flush();
}

void BenchLog::onScene(const std::string& name, int) {
    scene_ = name;
    sceneShown_ = false;
    // This test has to come before frames_[name] creates the entry. A scene entered again keeps
    // its one place in order_ and adds to its earlier samples.
    if (!frames_.count(name)) order_.push_back(name);
    frames_[name];
}

void BenchLog::onFrame(const engine::FrameTiming& frame) {
    // A new press starts at 0 and the next loop counts this pass at once, so a press read and
    // drawn in the same pass reports 1. If this pass draws nothing, the press stays pending and
    // reports 2 when the next one draws.
    for (int i = 0; i < frame.presses; ++i) pending_.push_back({frame.read, 0});
    for (Press& p : pending_) ++p.passes;
    if (frame.drawn) {
        for (const Press& p : pending_)
            out_ << "{\"type\":\"input\",\"kind\":\"press\",\"read\":" << number(p.read, 6)
                 << ",\"presented\":" << number(frame.end, 6) << ",\"passes\":" << p.passes
                 << ",\"work\":" << number(frame.end - frame.start, 6) << "}" << std::endl;
        pending_.clear();
    }
    if (frame.drawn && !firstDrawn_) {
        firstDrawn_ = true;
        out_ << "{\"event\":\"first_frame\",\"t\":" << number(frame.end, 6) << "}" << std::endl;
    }
    if (frame.drawn && !sceneShown_) {
        sceneShown_ = true;
        // work: the pass that built the scene and drew its first picture (the switch).
        out_ << "{\"event\":\"scene\",\"name\":" << quoted(scene_) << ",\"t\":" << number(frame.end, 6)
             << ",\"work\":" << number(frame.end - frame.start, 6) << "}" << std::endl;
    }
    // Passes before the first onScene belong to no scene and are left out of the frame statistics.
    if (scene_.empty()) return;
    SceneFrames& f = frames_[scene_];
    f.work.push_back(frame.end - frame.start);
    if (frame.drawn) ++f.drawn;
}

}  // namespace game

// SPDX-License-Identifier: MIT
#pragma once
// numbers --bench FILE: what a measurement outside the game cannot see, as JSON lines with
// steady-clock times in seconds (CLOCK_MONOTONIC, the clock of bench/measure.py):
//   {"event":"first_frame","t":T}                    the first frame drawn
//   {"event":"scene","name":N,"t":T}                 the first frame drawn with scene N active;
//                                                    its buttons answer from the next frame on
//   {"event":"frames","scene":N,"count":C,"drawn":D,"p50_ms":..,"p99_ms":..,"max_ms":..}
//                                                    at exit: each scene's frame work times
//   {"type":"input","kind":"press","read":T,"presented":T,"passes":N,"work":W}
//                                                    each pointer press: when a pass read it,
//                                                    when the first pass drawn from then on
//                                                    presented (the one that shows it), the
//                                                    passes from the reading one to that one
//                                                    (1: the same pass) and that pass's work
// Each line is flushed as it is written, so a script can follow the file while the game runs.
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/sdl.h"

namespace game {

class BenchLog : public engine::Observer {
public:
    explicit BenchLog(const std::string& file);
    ~BenchLog() override;
    BenchLog(const BenchLog&) = delete;
    BenchLog& operator=(const BenchLog&) = delete;

    bool good() const { return static_cast<bool>(out_); }
    void onScene(const std::string& name, int index) override;
    void onFrame(const engine::FrameTiming& frame);

private:
    struct SceneFrames {
        std::vector<double> work;  // seconds, one per frame
        long long drawn = 0;
    };
    std::ofstream out_;
    bool firstDrawn_ = false;
    std::string scene_;
    bool sceneShown_ = true;
    std::vector<std::string> order_;  // scenes in the order first seen
    struct Press {
        double read = 0;
        int passes = 0;
    };
    std::vector<Press> pending_;  // presses read and not yet on screen
    std::map<std::string, SceneFrames> frames_;
};

}  // namespace game

// SPDX-License-Identifier: MIT
#pragma once
// State that outlives every scene: the puzzle's number order (mirrored from the
// "ordertype" preference), the number pools still to play, the sprite set of a sequence
// pass and the two screen measures computed once per run. A scene load keeps all of it;
// only resetStatics() (a new run) puts it back.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "game/presentation/screen_measures.h"

namespace game {

// The screen measures aspect and leftX are ScreenMeasures' own fields, named through this
// struct as StaticArrays::aspect and StaticArrays::leftX (screen fitting, below the frame,
// writes them).
struct StaticArrays : ScreenMeasures {
    StaticArrays() = delete;

    // Number values (v stands for the number v + 1) not yet played in random order, one
    // pool per sprite set; absent until the first draw.
    static inline std::optional<std::vector<int>> numsList_1;
    static inline std::optional<std::vector<int>> numsList_2;
    static inline std::optional<std::vector<int>> numsList_3;
    static inline std::optional<std::vector<int>> numsList_4;
    // Values still to come in the current sequence pass, the next one first.
    static inline std::optional<std::vector<int>> sequencetList;

    // Default start positions of a game's three pieces.
    static constexpr std::array<engine::Vec3, 3> initialPositions{
        engine::Vec3{-8.25f, 4, -0.5f}, engine::Vec3{-8.25f, 1, -0.5f}, engine::Vec3{-8.25f, -2, -0.5f}};

    static inline const std::string RANDOM{"random"};
    static inline const std::string SEQUENCE{"sequence"};
    static inline const std::string ORDERTYPE{"ordertype"};

    // The current number order: RANDOM or SEQUENCE once loaded.
    static inline std::string ordertype{"random"};
    // Sprite set (1 to 4) of the current sequence pass.
    static inline int numberSetSelector = 1;

    // Reads ordertype from the preference (default RANDOM). A stored value this game never
    // writes (a damaged or hand-edited file) would leave the puzzle empty and the order
    // button writing it back for good: it is played as RANDOM, so the button switches to
    // SEQUENCE from there; report logs it as an error. The preference itself keeps the
    // value until the order button writes a new one.
    static void loadOrdertype(bool report);
    // Back to the values at process start.
    static void reset();
};

}  // namespace game

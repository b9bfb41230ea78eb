// SPDX-License-Identifier: MIT
#pragma once
// The two screen measures that screen fitting computes once per run: the screen's ratio and
// the x of the column the puzzle's pieces start in. They live here, below the app frame,
// because screen fitting writes them; StaticArrays derives from this struct, so the games
// name them StaticArrays::aspect and StaticArrays::leftX.
namespace game {

struct ScreenMeasures {
    ScreenMeasures() = delete;

    // Screen width / height in pixels; 0 means not yet computed.
    static inline float aspect = 0;
    // x of the column the pieces start in; 0 means not yet computed. Written by screen
    // fitting and by the puzzle, whichever comes first.
    static inline float leftX = 0;
};

}  // namespace game

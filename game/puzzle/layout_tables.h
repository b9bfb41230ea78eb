// SPDX-License-Identifier: MIT
#pragma once
// Where a puzzle game puts its pieces and shadows, in world units of the scene's camera.
// The pieces start in a column at the left (only y and z of the columns are used; x is the
// game's leftX); the shadows go to hand-placed spots in the rest of the view. Each game picks
// one layout of the table for its piece count and screen class.
#include <array>

#include "engine/math.h"

namespace game::layout_tables {

using engine::Vec3;

template <size_t N>
using Layout = std::array<Vec3, N>;

inline constexpr Layout<3> initialPositions{Vec3{-8.25f, 4, -0.5f}, Vec3{-8.25f, 1, -0.5f}, Vec3{-8.25f, -2, -0.5f}};
inline constexpr Layout<4> initial4Positions{Vec3{-8.25f, 4.75f, -0.5f}, Vec3{-8.25f, 2.25f, -0.5f},
                                             Vec3{-8.25f, -0.25f, -0.5f}, Vec3{-8.25f, -2.75f, -0.5f}};

// In place until the scene starts; no game is laid out from it.
inline constexpr Layout<5> defaultTargetPositions{Vec3{-2.75f, 3.5f, -0.5f}, Vec3{6.5f, 2.25f, -0.5f},
                                                  Vec3{1.5f, 0, -0.5f}, Vec3{-2.75f, -2.5f, -0.5f},
                                                  Vec3{6.5f, -2.5f, -0.5f}};

// Screens narrower than 1.65.
inline constexpr std::array<Layout<3>, 6> targetPositionSets{{
    {Vec3{-2.75f, 3.5f, 0}, Vec3{1.25f, 0, 0}, Vec3{6.5f, -2.25f, 0}},
    {Vec3{-2, 3, 0}, Vec3{-1.75f, -2, 0}, Vec3{5.5f, 0.5f, 0}},
    {Vec3{-2.5f, -2.25f, 0}, Vec3{2, 0, 0}, Vec3{6.5f, 2.5f, 0}},
    {Vec3{-2, 0, 0}, Vec3{4.5f, -2, 0}, Vec3{6, 2.25f, 0}},
    {Vec3{-1.75f, 2.25f, 0}, Vec3{2.25f, -2.25f, 0}, Vec3{4.5f, 2.25f, 0}},
    {Vec3{-1.5f, -2, 0}, Vec3{1.75f, 2.9f, 0}, Vec3{5.5f, -2, 0}},
}};
inline constexpr std::array<Layout<4>, 2> target4PositionSets{{
    {Vec3{6.5f, -2.25f, 0}, Vec3{-2.75f, 3.5f, 0}, Vec3{-1, -1.8f, 0}, Vec3{4.5f, 3.25f, 0}},
    {Vec3{2.25f, -2.25f, 0}, Vec3{2.25f, 3.75f, 0}, Vec3{-3, 0.75f, 0}, Vec3{7.5f, 1, 0}},
}};

// Screens of 1.65 and wider.
inline constexpr std::array<Layout<3>, 7> targetPositionSets_wideScreen{{
    {Vec3{1.25f, 0, 0}, Vec3{6.5f, -1.75f, 0}, Vec3{-2.75f, 3.5f, 0}},
    {Vec3{-2, -1.5f, 0}, Vec3{6, 0, 0}, Vec3{0, 3.5f, 0}},
    {Vec3{6.5f, -1, 0}, Vec3{1.75f, 3.75f, 0}, Vec3{-3, -1, 0}},
    {Vec3{1.5f, 0, 0}, Vec3{-3.5f, -2, 0}, Vec3{6.5f, 2, 0}},
    {Vec3{7, -1.5f, 0}, Vec3{-2.75f, -1.75f, 0}, Vec3{2, 3.5f, 0}},
    {Vec3{7.5f, -1.5f, 0}, Vec3{2, 0.5f, 0}, Vec3{-3.5f, 3.5f, 0}},
    {Vec3{7.5f, 0, 0}, Vec3{0.5f, -1.5f, 0}, Vec3{-3.5f, 3.5f, 0}},
}};
inline constexpr std::array<Layout<4>, 2> target4PositionSets_wideScreen{{
    {Vec3{-3.5f, 3.5f, 0}, Vec3{7, -1.5f, 0}, Vec3{4.5f, 3.25f, 0}, Vec3{0, -1.5f, 0}},
    {Vec3{2.25f, 3.5f, 0}, Vec3{2.25f, -1.5f, 0}, Vec3{7.75f, 0, 0}, Vec3{-3.25f, 0.75f, 0}},
}};

// The screen ratio from which the wide tables are used, compared in double precision: a
// ratio whose float is the one nearest 1.65 lies just below it and gets the normal tables.
inline constexpr double kWideScreenRatio = 1.65;
inline bool isWideScreen(float aspect) { return static_cast<double>(aspect) >= kWideScreenRatio; }

}  // namespace game::layout_tables

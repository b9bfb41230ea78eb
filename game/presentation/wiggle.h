// SPDX-License-Identifier: MIT
#pragma once
// A small wiggle: a quick turn to one side that swings back and settles where it was. It tells
// a child "I felt that" where a tap asks nothing of the game, with no voice and no judgement.
#include "engine/handle.h"

namespace game {

constexpr float kWiggleDegrees = 12;
constexpr double kWiggleSeconds = 0.5;

// Wiggles the object about its local rotation of now, where it settles; a turn still running
// is replaced.
void wiggle(engine::ObjectHandle object, float degrees = kWiggleDegrees);

}  // namespace game

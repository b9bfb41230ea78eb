// SPDX-License-Identifier: MIT
#pragma once
// Where the counting scene puts things, in world units on a view 5 units high above and
// below the middle (taller on 16:10 and 4:3 screens, never narrower than 8.3 to each side).
// The objects stand in the upper part in patterns a child can count (rows, a triangle, dice
// faces), at least 0.4 apart; the boards stand in a row above the banner strip.
#include <array>
#include <vector>

#include "engine/math.h"

namespace game::count_layout {

// Every object's picture is this wide and high at scale 1; splashed it shows at 0.8.
constexpr float kObjectSize = 2.0f;
// The boards' pictures are 220 x 226 pixels, shown at 100 pixels a unit.
constexpr float kBoardPixelsPerUnit = 100;
constexpr float kBoardY = -2.55f;
constexpr std::array<float, 4> kBoardX{-4.5f, -1.5f, 1.5f, 4.5f};

constexpr float kTop = 2.8f, kBottom = 0.4f;  // the two rows of the larger groups

// The centres of group n's objects (n from 1 to 9), in the order they appear.
inline std::vector<engine::Vec2> groupPlaces(int n) {
    switch (n) {
    case 1: return {{0, 1.6f}};
    case 2: return {{-1.5f, 1.6f}, {1.5f, 1.6f}};
    case 3: return {{-2.8f, 1.1f}, {0, 2.2f}, {2.8f, 1.1f}};
    case 4: return {{-3.9f, 1.1f}, {-1.3f, 2.0f}, {1.3f, 2.0f}, {3.9f, 1.1f}};
    case 5: return {{-5.2f, 0.9f}, {-2.6f, 1.8f}, {0, 2.3f}, {2.6f, 1.8f}, {5.2f, 0.9f}};
    case 6: return {{-2.6f, kTop}, {0, kTop}, {2.6f, kTop}, {-2.6f, kBottom}, {0, kBottom}, {2.6f, kBottom}};
    case 7:
        return {{-3.9f, kTop}, {-1.3f, kTop}, {1.3f, kTop}, {3.9f, kTop},
                {-2.6f, kBottom}, {0, kBottom}, {2.6f, kBottom}};
    case 8:
        return {{-3.9f, kTop}, {-1.3f, kTop}, {1.3f, kTop}, {3.9f, kTop},
                {-3.9f, kBottom}, {-1.3f, kBottom}, {1.3f, kBottom}, {3.9f, kBottom}};
    case 9:
        return {{-5.2f, kTop}, {-2.6f, kTop}, {0, kTop}, {2.6f, kTop}, {5.2f, kTop},
                {-3.9f, kBottom}, {-1.3f, kBottom}, {1.3f, kBottom}, {3.9f, kBottom}};
    default: return {};
    }
}

}  // namespace game::count_layout

// SPDX-License-Identifier: MIT
#pragma once
// Keeps a sprite at its own proportions where the stretched background would have put it:
// at a point of the main camera's view (0..1 across and up) plus an offset in world units.
// Placed once, when the scene starts, after the screen fitting has sized the view.
#include "engine/component.h"
#include "engine/math.h"

namespace game {

class ViewAnchor : public engine::Behaviour<ViewAnchor> {
public:
    engine::Vec2 viewport{0.5f, 0.5f};  // 0,0 bottom left of the view, 1,1 top right
    engine::Vec2 offset;                // world units from that point

    void start() override;
};

}  // namespace game

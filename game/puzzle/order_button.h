// SPDX-License-Identifier: MIT
#pragma once
// The puzzle's number-order button: it shows the order a tap switches to (random or in
// sequence), and a tap switches it, stores it and starts the next game in the new order.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "game/app/frame.h"

namespace game {

class OrderButton : public engine::Behaviour<OrderButton> {
public:
    // Set by the scene.
    engine::Handle<engine::Image> modeBtnImage;  // the button's picture
    engine::Sprite randomSprite;                 // shown while the order is sequence
    engine::Sprite sequenceSprite;               // shown while the order is random
    GameExits exits;

    // Loads the order from the preference and shows the order a tap switches to; an order
    // that is neither leaves the picture as the scene made it.
    void start() override;

    // Bound to the button: random <-> sequence, stored, then the next game. An order that is
    // neither is written back as it is.
    void ToggleMode();
};

}  // namespace game

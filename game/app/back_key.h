// SPDX-License-Identifier: MIT
#pragma once
// The platform's back key (Escape on desktop). The scene binds what it does: in the menu
// it opens (or closes) the quit dialog, in a game it goes back to the menu.
#include <functional>

#include "engine/component.h"

namespace game {

class BackKey : public engine::Behaviour<BackKey> {
public:
    std::function<void()> onBack;

    void update() override;
};

}  // namespace game

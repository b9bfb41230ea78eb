// SPDX-License-Identifier: MIT
#pragma once
// Keeps presses away from a screen while one of its dialogs is up. A full-screen catch, on a
// canvas between the screen and its dialogs, takes every press that misses the dialogs while
// any of them is shown (growing, shrinking or still), and for a short moment after the last
// one closes: a child's second tap of a double tap on a dialog's button, or a tap during its
// closing animation, reaches nothing behind it.
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace game {

class PressShield : public engine::Behaviour<PressShield> {
public:
    // How long the catch stays after the last dialog has closed.
    static constexpr double kAfterCloseSeconds = 0.4;

    // The dialogs' roots: shown while active in the hierarchy.
    std::vector<engine::ObjectHandle> dialogs;
    // The catch: a full-screen invisible picture that takes presses, on while active.
    engine::ObjectHandle catcher;
    // Told when the first dialog opens (true) and when the last one has closed (false).
    std::function<void(bool shown)> onDialogShown;

    void update() override;

private:
    double heldUntil = -1;
    bool shown = false;
};

}  // namespace game

// SPDX-License-Identifier: MIT
#include "game/puzzle/order_button.h"

#include "engine/prefs.h"

namespace game {

// start() picks the picture from the static order; ToggleMode() hands the switch to exits as a
// callback and leaves the picture alone, so it changes only when start() runs again.
void OrderButton::start() {
    StaticArrays::loadOrdertype(false);
    if (StaticArrays::ordertype == StaticArrays::RANDOM)
        modeBtnImage->overrideSprite = sequenceSprite;
    else if (StaticArrays::ordertype == StaticArrays::SEQUENCE)
        modeBtnImage->overrideSprite = randomSprite;
}

void OrderButton::ToggleMode() {
    // Captures nothing and touches only statics, so the callback does not need this button to
    // outlive the call.
    exits.nextGameAfter([] {
        if (StaticArrays::ordertype == StaticArrays::RANDOM) {
            StaticArrays::ordertype = StaticArrays::SEQUENCE;
            // The next puzzle game starts a fresh pass at number 1.
            if (StaticArrays::sequencetList) StaticArrays::sequencetList->clear();
        } else if (StaticArrays::ordertype == StaticArrays::SEQUENCE) {
            // Numbers left in sequencetList stay there; switching back clears them.
            StaticArrays::ordertype = StaticArrays::RANDOM;
        }
        engine::prefs::setString(StaticArrays::ORDERTYPE, StaticArrays::ordertype);
    });
}

}  // namespace game

// SPDX-License-Identifier: MIT
#include "game/app/press_shield.h"

#include "engine/app.h"
#include "engine/object.h"

namespace game {

// Runs after the frame's presses: a dialog opened by a press in this frame holds the screen
// from the next press on, and one closed by a press leaves the catch on for a moment more.
void PressShield::update() {
    double now = engine::timeNow();
    bool anyShown = false;
    for (const engine::ObjectHandle& d : dialogs)
        if (d && d->activeInHierarchy()) anyShown = true;
    if (anyShown) heldUntil = now + kAfterCloseSeconds;
    if (anyShown != shown) {
        shown = anyShown;
        if (onDialogShown) onDialogShown(shown);
    }
    bool hold = now < heldUntil;
    if (catcher && catcher->activeSelf() != hold) catcher->setActive(hold);
}

}  // namespace game

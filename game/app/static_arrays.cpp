// SPDX-License-Identifier: MIT
#include "game/app/static_arrays.h"

#include "engine/app.h"
#include "engine/prefs.h"

namespace game {

// Copies the play order from the preferences into the shared statics and puts those statics back
// for a new run. Neither method writes to the preferences.
void StaticArrays::loadOrdertype(bool report) {
    std::string stored = engine::prefs::getString(ORDERTYPE, RANDOM);
    if (stored != RANDOM && stored != SEQUENCE) {
        if (report)
            engine::logError("unknown number order \"" + stored + "\" in the preferences; playing in random order");
        stored = RANDOM;
    }
    ordertype = stored;
}

void StaticArrays::reset() {
    numsList_1.reset();
    numsList_2.reset();
    numsList_3.reset();
    numsList_4.reset();
    sequencetList.reset();
    // leftX and aspect are references into ScreenMeasures, so these two writes clear its values as
    // well.
    leftX = 0;
    aspect = 0;
    ordertype = RANDOM;
    numberSetSelector = 1;
}

}  // namespace game

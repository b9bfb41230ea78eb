// SPDX-License-Identifier: MIT
#pragma once
// The parental gate as a grown-up answers it in the tests: reads the sum on show and types
// its answer on the gate's digit keys.
#include <cstdio>
#include <optional>
#include <string>

#include "engine/object.h"
#include "engine/testing/harness.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/gate/parental_control_script.h"

namespace game::testing {

// The menu's gate; null while no menu is loaded.
inline ParentalControlScript* menuGate() {
    engine::ObjectHandle o = engine::find("ParentalGate");
    return o ? o->getComponent<ParentalControlScript>() : nullptr;
}
inline bool gateOpen() { return menuGate() && menuGate()->parentalControlDialog->activeSelf(); }
// The grown-ups' page is on show.
inline bool gatePageShown() { return gateOpen() && menuGate()->guardedButtonObject->activeInHierarchy(); }

// The addends of the question on show, read as it is written; {0, 0} when it is not one.
inline std::pair<int, int> gateAddends() {
    if (!gateOpen()) return {0, 0};
    const std::string q = menuGate()->questionText->text;
    int a = 0, b = 0;
    if (std::sscanf(q.c_str(), "%d  +  %d", &a, &b) != 2) return {0, 0};
    if (q != std::to_string(a) + "  +  " + std::to_string(b) + " =  ?") return {0, 0};
    return {a, b};
}
inline int gateSum() { return gateAddends().first + gateAddends().second; }

// The key whose press area (its picture or the margin around it) holds the screen point:
// '0' to '9', '<' for the back key, or 0 for none.
inline char gateKeyAt(engine::testing::Harness& h, engine::Vec2 at) {
    if (!gateOpen() || gatePageShown()) return 0;
    for (int k = 0; k <= 10; ++k) {
        const std::string name = k == 10 ? "gate_key_back" : "gate_key_" + std::to_string(k);
        engine::ObjectHandle key = h.find(name);
        if (!key) continue;
        for (engine::ObjectHandle area : {key, key->child(name + "Hit")}) {
            if (!area) continue;
            std::optional<engine::Rect> r = area->require<engine::Image>().screenRect();
            if (r && r->contains(at)) return k == 10 ? '<' : static_cast<char>('0' + k);
        }
    }
    return 0;
}

// Taps the keys of a number's digits; false when a key could not be tapped.
inline bool typeOnGate(engine::testing::Harness& h, const std::string& digits) {
    for (char d : digits)
        if (!h.tapUi(std::string("gate_key_") + d)) return false;
    return true;
}

// Opens the gate (unless it is open) and answers every sum it asks, up to its page.
inline bool answerTheGate(engine::testing::Harness& h) {
    if (!gateOpen() && !h.tapUi("gate_open")) return false;
    for (int sums = 0; sums < ParentalControlScript::kSumsToAnswer + 1 && !gatePageShown(); ++sums) {
        const int sum = gateSum();
        if (sum == 0 || !typeOnGate(h, std::to_string(sum))) return false;
    }
    if (!gatePageShown()) return false;
    h.runFor(0.6);  // the page has grown in
    return true;
}

}  // namespace game::testing

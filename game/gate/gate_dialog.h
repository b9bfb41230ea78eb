// SPDX-License-Identifier: MIT
#pragma once
// The parental gate as scene content: a canvas in front of the scene with the gate's
// component and its dialog (a dimmed screen that takes every press, a card with the sum, the
// answer typed so far, a pad of digit keys, a close button and the thank-you message),
// hidden until opened; behind the answers, the grown-ups' page on the same card.
//
// Object names (also the script names of the command line): "ParentalGate" (the canvas, with
// the component and its audio source), "gate_dialog" (what opens and closes), "gate_card",
// "gate_question", "gate_keypad" with the keys "gate_key_0" .. "gate_key_9" and
// "gate_key_back" and the answer "gate_answer", "gate_close", "gate_thanks", and
// "gate_guarded", the grown-ups' page: "gate_choices", the panel of choices, if any, the
// switches and the actions, each named by its caller.
#include <functional>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "game/gate/parental_control_script.h"

namespace game::gate {

// One action for grown-ups, behind the gate: a large button with a caption. When the action
// has done its work (it returned), the gate thanks the grown-up and closes.
struct GuardedAction {
    std::string name;     // the button's object name
    std::string caption;  // words for a grown-up, e.g. "Rate this app"
    std::function<void()> action;
};

// One of a row of choices for grown-ups behind the gate (the languages): a small button
// showing a picture (the language's own name), marked while chosen() says so. A tap runs its
// action and marks it; the page stays open, so that another can be tried.
struct GuardedChoice {
    std::string name;    // the button's object name, e.g. "gate_lang_fi"
    std::string sprite;  // its picture, e.g. "ui/lang_fi"
    std::function<void()> choose;
    std::function<bool()> chosen;
};

// An on/off setting for grown-ups behind the gate: a wide button whose caption says the
// setting and its state (captionOn / captionOff, in English); a tap flips it. The page
// stays open.
struct GuardedSwitch {
    std::string name;  // e.g. "gate_ads"; its caption is name + "_label"
    std::string captionOn, captionOff;
    std::function<bool()> on;
    std::function<void(bool)> set;
};

// Builds the gate; its dialog hides itself once the scene is built. The page holds, from the
// top, the choices in rows of five, the switches, and the actions in a row. Each caption and
// the thank-you words are passed through words() when the gate is built and again after a
// choice (a choice of language changes them).
engine::Handle<ParentalControlScript> gateDialog(const std::vector<GuardedAction>& actions,
                                                 const std::vector<GuardedChoice>& choices = {},
                                                 std::function<std::string(const std::string&)> words = {},
                                                 const std::vector<GuardedSwitch>& switches = {});

}  // namespace game::gate

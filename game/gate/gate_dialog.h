// SPDX-License-Identifier: MIT
#pragma once
// The parental gate as scene content: a canvas in front of the scene with the gate's
// component and its dialog (a dimmed screen that takes every press, a card with the sum,
// three answer boards, a close button and the thank-you message), hidden until opened.
//
// Object names (also the script names of the command line): "ParentalGate" (the canvas, with
// the component and its audio source), "gate_dialog" (what opens and closes),
// "gate_question", the boards "gate_board_1" .. "gate_board_3" with their labels
// "gate_board_N_label", "gate_close", "gate_thanks", and "gate_guarded", the row of guarded
// actions, each named by its caller, with "gate_choices", the panel of choices, if any.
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
// showing a picture (the language's own name), marked while chosen() says so. Its action
// runs, then the gate thanks and closes as after an action.
struct GuardedChoice {
    std::string name;    // the button's object name, e.g. "gate_lang_fi"
    std::string sprite;  // its picture, e.g. "ui/lang_fi"
    std::function<void()> choose;
    std::function<bool()> chosen;
};

// Builds the gate; its dialog hides itself once the scene is built. The choices, if any, sit
// in rows of five above the actions, over the answer boards, and show with the actions.
// Each caption and the thank-you words are passed through words() when the gate is built
// and again after a choice (a choice of language changes them).
engine::Handle<ParentalControlScript> gateDialog(const std::vector<GuardedAction>& actions,
                                                 const std::vector<GuardedChoice>& choices = {},
                                                 std::function<std::string(const std::string&)> words = {});

// What the gate loads, for the scene's lists.
std::vector<std::string> gateSprites();
std::vector<std::string> gateSounds();

}  // namespace game::gate

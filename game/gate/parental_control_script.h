// SPDX-License-Identifier: MIT
#pragma once
// The parental gate: a dialog that asks a small sum (two addends from 1 to 4) and offers three
// answer boards. Two sums in a row must be answered: the right board of the first asks the
// second, the right board of the second reveals the guarded button, meant for a grown-up. A
// wrong board plays a sound and closes the gate, and so does a tap outside its card: the next
// try starts again from the button that opens it. A child tapping at random so gets through
// only by rare luck (the figure is in the README). The guarded action calls SuccessMessage
// once it has done its work; the dialog then thanks the grown-up and shrinks away.
//
// States: hidden -> asking (opened; first sum, then second) -> revealed (both right; board
// taps ignored) -> success (message shown) -> shrinking (after 2 s) -> hidden (0.5 s later).
// Closing hides it from any state; a wrong board closes it from asking.
#include <array>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/ui.h"

namespace game {

class ParentalControlScript : public engine::Behaviour<ParentalControlScript> {
public:
    // Set by the scene.
    engine::ObjectHandle parentalControlDialog;  // root of the dialog
    engine::Handle<engine::Text> questionText;
    // The answer boards; each has a text label on itself or among its children.
    std::array<engine::ObjectHandle, 3> optionObjects{};
    engine::ObjectHandle guardedButtonObject;  // shown only after a right answer
    engine::AudioClip wrongAnswerClip;         // played on the object's own audio source
    engine::ObjectHandle successMsgObject;

    // One latch for every gate: set by a right answer, and while set the boards ignore taps.
    // Cleared when a gate opens, closes or reports success.
    static inline bool answered = false;

    // Back to the value at process start.
    static void reset();

    void awake() override;  // hides the dialog

    // Bound to the button that opens the gate.
    void DisplayParentalControlDialog();
    // Bound to the close button (and the back key); also ends the shrink after a success.
    void HideParentalControlDialog();
    // Bound to each answer board, which passes its own label.
    void OptionClicked(engine::Handle<engine::Text> optionText);
    // Bound to the dimmed screen around the card: a tap there closes the gate.
    void OutsideClicked();

    // Right answers in a row that reveal the guarded button.
    static constexpr int kSumsToAnswer = 2;
    // Called by the guarded action once it has done its work.
    void SuccessMessage();

private:
    void GenerateQuestion();
    void PopulateScene();
    void CreateAnswerObject();
    void CreateOtherObjects();
    void DiminishParentalControlDialog();
    // The dialog as the scene built it: its scale, the boards shown, the message hidden.
    void RestoreDialog();
    engine::Text& optionLabel(size_t board) const;

    int firstNo = 0;
    int secondNo = 0;
    int answer = 0;
    int answerObjIndex = 0;
    int sumsAnswered = 0;  // right answers since the gate opened
    std::vector<std::string> optionsList;
    engine::Random random{engine::random::nextSeed()};
    engine::Vec3 dialogScale = engine::Vec3::one();
};

}  // namespace game

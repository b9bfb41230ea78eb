// SPDX-License-Identifier: MIT
#pragma once
// The parental gate: a dialog that asks a small sum (two addends from 1 to 4) and offers three
// answer boards. The right board reveals the guarded button, meant for a grown-up; a wrong
// one plays a sound and asks a new sum. The guarded action calls SuccessMessage once it has
// done its work; the dialog then thanks the grown-up and shrinks away.
//
// States: hidden -> asking (opened) -> revealed (right answer; board taps ignored) ->
// success (message shown) -> shrinking (after 2 s) -> hidden (0.5 s later). Closing hides it
// from any state.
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
    std::vector<std::string> optionsList;
    engine::Random random{engine::random::nextSeed()};
    engine::Vec3 dialogScale = engine::Vec3::one();
};

}  // namespace game

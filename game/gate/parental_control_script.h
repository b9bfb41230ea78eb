// SPDX-License-Identifier: MIT
#pragma once
// The parental gate: a dialog that asks a sum of two two-digit numbers (each from 11 to 49)
// and takes the answer on a pad of ten digit keys and a back key. Two sums in a row must be
// answered: the first right answer asks the second, the second opens the grown-ups' page.
// The answer is judged once as many digits are typed as it has; a wrong one plays a sound
// and closes the gate, and so does a tap outside its card: the next try starts again from
// the button that opens it. A child guessing digits gets through about once in 10,000 tries
// (the figures are in the README). The page stays open until it is closed; a guarded action
// on it calls SuccessMessage once it has done its work, and the dialog then thanks the
// grown-up and shrinks away.
//
// States: hidden -> asking (opened; first sum, then second) -> revealed (the page shown;
// keys hidden) -> success (message shown) -> shrinking (after 2 s) -> hidden (0.5 s later).
// Closing hides it from any state; a wrong answer closes it from asking.
#include <functional>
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
    engine::Handle<engine::Text> answerText;  // the digits typed so far
    engine::ObjectHandle keypadObject;        // the digit keys, the back key and the answer
    engine::ObjectHandle guardedButtonObject;  // the grown-ups' page, shown only after the answers
    engine::AudioClip wrongAnswerClip;         // played on the object's own audio source
    engine::ObjectHandle successMsgObject;

    // One latch for every gate: set by the second right answer, and while set the keys
    // ignore taps. Cleared when a gate opens, closes or reports success.
    static inline bool answered = false;

    // Back to the value at process start.
    static void reset();

    void awake() override;  // hides the dialog

    // Bound to the button that opens the gate.
    void DisplayParentalControlDialog();
    // Bound to the close button (and the back key); also ends the shrink after a success.
    void HideParentalControlDialog();
    // Bound to the digit keys, each passing its digit (0 to 9).
    void KeyClicked(int digit);
    // Bound to the back key: the last digit typed goes.
    void BackClicked();
    // Bound to the dimmed screen around the card: a tap there closes the gate.
    void OutsideClicked();
    // Plays clips one after the other on the gate's audio source (a language's sample), as
    // soon as clips() has them (a language's voices may still be arriving), for up to
    // kSayWaitSeconds.
    void Say(std::function<std::vector<engine::AudioClip>()> clips);
    static constexpr double kSayWaitSeconds = 5;

    // Right answers in a row that open the page.
    static constexpr int kSumsToAnswer = 2;
    // The addends' range.
    static constexpr int kLeast = 11;
    static constexpr int kMost = 49;
    // Called by the guarded action once it has done its work.
    void SuccessMessage();

private:
    void GenerateQuestion();
    void Judge();
    void DiminishParentalControlDialog();
    // The dialog as the scene built it: its scale, the keys shown, the message hidden.
    void RestoreDialog();
    void ShowTyped();

    int firstNo = 0;
    int secondNo = 0;
    int answer = 0;
    std::string typed;
    int sumsAnswered = 0;  // right answers since the gate opened
    engine::RoutineId saying = 0;  // the sample being said, if any
    engine::Random random{engine::random::nextSeed()};
    engine::Vec3 dialogScale = engine::Vec3::one();
};

}  // namespace game

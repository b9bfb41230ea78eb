// SPDX-License-Identifier: MIT
#include "game/gate/parental_control_script.h"

#include <string>

#include "engine/error.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace game {

namespace {

constexpr engine::Vec3 kGrowFrom{0.1f, 0.1f, 0.1f};
constexpr double kGrowSeconds = 0.5;
constexpr double kSuccessSeconds = 2.0;
constexpr double kShrinkSeconds = 0.5;

// Sets the scale, then grows the object back to it from a tenth.
void growIn(engine::ObjectHandle o) {
    o->setLocalScale(engine::Vec3::one());
    engine::tween::scaleFrom(o, kGrowFrom, {kGrowSeconds});
}

}  // namespace

void ParentalControlScript::reset() { answered = false; }

void ParentalControlScript::awake() {
    dialogScale = parentalControlDialog->localScale();
    parentalControlDialog->setActive(false);
}

void ParentalControlScript::DisplayParentalControlDialog() {
    // A latch left set by a gate in an earlier scene would make this one refuse every answer.
    answered = false;
    RestoreDialog();
    guardedButtonObject->setActive(false);
    sumsAnswered = 0;
    GenerateQuestion();
    parentalControlDialog->setActive(true);
}

// A success shrinks the dialog to nothing and hides its boards; the next opening shows it
// as built, and drops a shrink still pending from an earlier success.
void ParentalControlScript::RestoreDialog() {
    cancelInvoke();
    parentalControlDialog->setLocalScale(dialogScale);
    for (const engine::ObjectHandle& board : optionObjects) board->setActive(true);
    successMsgObject->setActive(false);
}

void ParentalControlScript::HideParentalControlDialog() {
    cancelInvoke();
    parentalControlDialog->setActive(false);
    answered = false;
}

void ParentalControlScript::GenerateQuestion() {
    firstNo = random.range(1, 5);
    secondNo = random.range(1, 5);
    answer = firstNo + secondNo;
    questionText->text = std::to_string(firstNo) + "  +  " + std::to_string(secondNo) + " =  ?";
    growIn(questionText->object());
    PopulateScene();
}

void ParentalControlScript::PopulateScene() {
    optionsList.clear();
    for (int n = 0; n <= 9; ++n) optionsList.push_back(std::to_string(n));
    CreateAnswerObject();
    CreateOtherObjects();
}

void ParentalControlScript::CreateAnswerObject() {
    answerObjIndex = random.range(0, 3);
    optionLabel(static_cast<size_t>(answerObjIndex)).text = std::to_string(answer);
    optionsList.erase(optionsList.begin() + answer);
}

// "0" stays at the front of the list and is never drawn: the wrong boards show two different
// numbers from 1 to 9 other than the answer.
void ParentalControlScript::CreateOtherObjects() {
    for (size_t i = 0; i < optionObjects.size(); ++i) {
        if (static_cast<int>(i) != answerObjIndex) {
            int k = random.range(1, static_cast<int>(optionsList.size()));
            optionLabel(i).text = optionsList[static_cast<size_t>(k)];
            optionsList.erase(optionsList.begin() + k);
        }
        growIn(optionObjects[i]);
    }
}

void ParentalControlScript::OptionClicked(engine::Handle<engine::Text> optionText) {
    if (answered) return;
    if (optionText->text == std::to_string(answer)) {
        if (++sumsAnswered < kSumsToAnswer) {
            GenerateQuestion();  // the next sum grows in: the grown-up sees the answer was taken
            return;
        }
        answered = true;
        guardedButtonObject->setActive(true);
        engine::tween::scaleFrom(guardedButtonObject, kGrowFrom, {kGrowSeconds});
    } else {
        // A wrong board ends the try: a random tapper has to find the gate's button again.
        gameObject().require<engine::AudioSource>().playOneShot(wrongAnswerClip);
        HideParentalControlDialog();
    }
}

void ParentalControlScript::OutsideClicked() { HideParentalControlDialog(); }

void ParentalControlScript::SuccessMessage() {
    questionText->text.clear();
    for (const engine::ObjectHandle& board : optionObjects) board->setActive(false);
    answered = false;
    guardedButtonObject->setActive(false);
    successMsgObject->setActive(true);
    invoke(&ParentalControlScript::DiminishParentalControlDialog, kSuccessSeconds);
}

void ParentalControlScript::DiminishParentalControlDialog() {
    engine::tween::scaleTo(parentalControlDialog, {0, 0, 0}, {kShrinkSeconds});
    invoke(&ParentalControlScript::HideParentalControlDialog, kShrinkSeconds);
}

engine::Text& ParentalControlScript::optionLabel(size_t board) const {
    engine::Text* label = optionObjects[board]->getComponentInChildren<engine::Text>(true);
    if (!label) throw engine::EngineError("answer board " + optionObjects[board]->name() + " has no text label");
    return *label;
}

}  // namespace game

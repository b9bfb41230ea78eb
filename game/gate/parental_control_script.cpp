// SPDX-License-Identifier: MIT
#include "game/gate/parental_control_script.h"

#include <string>
#include <utility>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/tween.h"

namespace game {

namespace {

constexpr engine::Vec3 kGrowFrom{0.1f, 0.1f, 0.1f};
constexpr double kGrowSeconds = 0.5;
constexpr double kSuccessSeconds = 2.0;
constexpr double kShrinkSeconds = 0.5;
// Between the words of a sample, a little more than nothing.
constexpr double kSayGap = 0.15;
constexpr double kSayPoll = 0.1;

// Sets the scale, then grows the object back to it from a tenth.
void growIn(engine::ObjectHandle o) {
    o->setLocalScale(engine::Vec3::one());
    engine::tween::scaleFrom(o, kGrowFrom, {kGrowSeconds});
}

engine::Routine sayInTurn(engine::Handle<engine::AudioSource> source,
                          std::function<std::vector<engine::AudioClip>()> ready) {
    std::vector<engine::AudioClip> clips = ready();
    for (double waited = 0; clips.empty() && waited < ParentalControlScript::kSayWaitSeconds; waited += kSayPoll) {
        co_await engine::wait(kSayPoll);
        clips = ready();
    }
    for (const engine::AudioClip& clip : clips) {
        if (!source) co_return;
        source->playOneShot(clip);
        co_await engine::wait(clip.length() + kSayGap);
    }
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

// A success shrinks the dialog to nothing and hides its keys; the next opening shows it as
// built, and drops a shrink still pending from an earlier success.
void ParentalControlScript::RestoreDialog() {
    cancelInvoke();
    parentalControlDialog->setLocalScale(dialogScale);
    questionText->object()->setActive(true);
    keypadObject->setActive(true);
    successMsgObject->setActive(false);
}

void ParentalControlScript::HideParentalControlDialog() {
    cancelInvoke();
    parentalControlDialog->setActive(false);
    answered = false;
}

void ParentalControlScript::GenerateQuestion() {
    firstNo = random.range(kLeast, kMost + 1);
    secondNo = random.range(kLeast, kMost + 1);
    answer = firstNo + secondNo;
    questionText->text = std::to_string(firstNo) + "  +  " + std::to_string(secondNo) + " =  ?";
    growIn(questionText->object());
    typed.clear();
    ShowTyped();
}

void ParentalControlScript::ShowTyped() {
    if (answerText->text != typed) answerText->text = typed;
}

void ParentalControlScript::KeyClicked(int digit) {
    if (answered || digit < 0 || digit > 9) return;
    typed += static_cast<char>('0' + digit);
    ShowTyped();
    if (typed.size() == std::to_string(answer).size()) Judge();
}

void ParentalControlScript::BackClicked() {
    if (answered || typed.empty()) return;
    typed.pop_back();
    ShowTyped();
}

void ParentalControlScript::Judge() {
    if (typed == std::to_string(answer)) {
        if (++sumsAnswered < kSumsToAnswer) {
            GenerateQuestion();  // the next sum grows in: the grown-up sees the answer was taken
            return;
        }
        answered = true;
        // The page has no question on it: nothing is left to answer.
        questionText->text.clear();
        questionText->object()->setActive(false);
        keypadObject->setActive(false);
        guardedButtonObject->setActive(true);
        engine::tween::scaleFrom(guardedButtonObject, kGrowFrom, {kGrowSeconds});
    } else {
        // A wrong answer ends the try: a random tapper has to find the gate's button again.
        gameObject().require<engine::AudioSource>().playOneShot(wrongAnswerClip);
        HideParentalControlDialog();
    }
}

void ParentalControlScript::OutsideClicked() { HideParentalControlDialog(); }

void ParentalControlScript::Say(std::function<std::vector<engine::AudioClip>()> clips) {
    if (saying) stopRoutine(saying);  // a second sample starts afresh rather than over the first
    saying = startRoutine(sayInTurn(gameObject().require<engine::AudioSource>().handle<engine::AudioSource>(), std::move(clips)));
}

void ParentalControlScript::SuccessMessage() {
    questionText->text.clear();
    keypadObject->setActive(false);
    answered = false;
    guardedButtonObject->setActive(false);
    successMsgObject->setActive(true);
    invoke(&ParentalControlScript::DiminishParentalControlDialog, kSuccessSeconds);
}

void ParentalControlScript::DiminishParentalControlDialog() {
    engine::tween::scaleTo(parentalControlDialog, {0, 0, 0}, {kShrinkSeconds});
    invoke(&ParentalControlScript::HideParentalControlDialog, kShrinkSeconds);
}

}  // namespace game

// SPDX-License-Identifier: MIT
#include "game/gate/gate_dialog.h"

#include <memory>
#include <utility>

#include "engine/audio.h"
#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/app/recipes.h"

namespace game::gate {

namespace {

using recipes::Place;

constexpr const char* kDialogSprite = "gate/dialog";
constexpr const char* kKeySprite = "gate/board_1";
constexpr const char* kBackKeySprite = "gate/board_3";
constexpr const char* kAnswerSprite = "gate/board_2";
constexpr const char* kCloseSprite = "ui/no";
constexpr const char* kActionSprite = "gate/button";
constexpr const char* kWrongAnswerClip = "sfx/wrong_1";

// In front of the menu and its quit dialog; the house ads stay in front of everything.
constexpr int kCanvasOrder = 20;
// The card, a little above the centre so it stays clear of the banner at the bottom; small
// enough for the screen's height whatever its width (the canvas scales by the height).
constexpr engine::Vec2 kCardSize{850, 586};
constexpr float kCardY = 38;
// Large type: the grown-up reads at arm's length. The question sits a little left of the
// middle, clear of the close button.
constexpr float kQuestionFont = 84;
constexpr engine::Vec2 kQuestionAt{-40, 205};
// The answer typed so far, in a box, with the back key beside it.
constexpr engine::Vec2 kAnswerAt{0, 72};
constexpr engine::Vec2 kAnswerSize{193, 140};
constexpr float kAnswerFont = 96;
constexpr float kBackX = 235;
// The keys, in two rows of five (1 to 5, then 6 to 9 and 0): 132 x 96 reference pixels are
// more than 10 mm on the smallest 7-inch tablet (1024 x 600 px), wide enough for an adult's
// finger, and the rows fit the card on every screen shape.
constexpr engine::Vec2 kKeySize{132, 96};
constexpr float kKeyGap = 150;
constexpr float kKeyRowsY[] = {-60, -180};
constexpr float kKeyFont = 68;
constexpr const char* kBackLabel = "<";
// The page: the choices, the switches and the actions, from the top of the card down.
constexpr float kActionFont = 42;
constexpr float kThanksFont = 96;
constexpr engine::Vec2 kActionSize{345, 115};
constexpr float kActionGap = 380;
constexpr float kActionsY = -200;
// The switch's picture keeps its proportions (3:1); its caption is a little smaller than the
// actions' so that the longest ("Mainokset: päällä") fits.
constexpr engine::Vec2 kSwitchSize{360, 120};
constexpr float kSwitchFont = 34;
constexpr float kSwitchesY = -72;
constexpr float kSwitchGap = 110;
constexpr const char* kThanks = "Thank you!";
constexpr const char* kChoicePanel = "gate/choices";
constexpr float kChoicesY = 88;
constexpr engine::Vec2 kChoicesSize{790, 190};
constexpr int kChoicesPerRow = 5;
constexpr engine::Vec2 kChoiceSize{148, 78};
constexpr engine::Vec2 kChoiceGap{158, 92};
constexpr engine::Color kUnchosen{0.72f, 0.72f, 0.72f, 1};
constexpr engine::Color kSwitchedOff{0.6f, 0.6f, 0.6f, 1};

// Centred on the card, offset by (x, y) reference pixels.
Place at(float x, float y, engine::Vec2 size) { return Place{{0.5f, 0.5f}, {x, y}, size}; }

engine::Handle<engine::Text> stretchedLabel(engine::ObjectHandle parent, const std::string& name,
                                            const std::string& text, float fontSize,
                                            engine::Color color = recipes::kInk) {
    engine::Handle<engine::Text> l = recipes::label(parent, name, text, Place{}, fontSize, color);
    l->stretch();
    return l;
}

// "gate_dim": darkens the scene and takes every press that misses the card; a tap on it
// closes the gate, as a tap beside any dialog does.
void dim(engine::ObjectHandle dialog, engine::Handle<ParentalControlScript> gate) {
    engine::ObjectHandle o = engine::createObject("gate_dim", dialog);
    auto& image = o->addComponent<engine::Image>();
    image.stretch();
    image.color = {0.1f, 0.05f, 0.2f, 0.6f};
    recipes::dimBeyondView(o, "gate_dim_beyond");
    auto& button = o->addComponent<engine::Button>();
    button.pressedTint = engine::Color::white();
    button.onClick = [gate] { gate->OutsideClicked(); };
}

// A key of the pad: a picture with its label that runs onClick when tapped.
engine::ObjectHandle key(engine::ObjectHandle pad, const std::string& name, const char* sprite, const std::string& text,
                         engine::Vec2 at, std::function<void()> onClick) {
    engine::ObjectHandle o = recipes::pictureButton(pad, name, sprite, Place{{0.5f, 0.5f}, at, kKeySize}, std::move(onClick));
    engine::Handle<engine::Text> label = stretchedLabel(o, name + "_label", text, kKeyFont);
    label->anchorMax = {1, 0.94f};  // on the key's face, above its shadow
    return o;
}

// "gate_keypad": the answer typed so far ("gate_answer", in its box), the back key beside it
// and the ten digit keys below.
engine::ObjectHandle keypad(engine::ObjectHandle card, ParentalControlScript& gate) {
    engine::Handle<ParentalControlScript> self = gate.handle<ParentalControlScript>();
    engine::ObjectHandle pad = engine::createObject("gate_keypad", card);
    pad->addComponent<engine::UiRect>().stretch();
    engine::Handle<engine::Image> box = recipes::picture(pad, "gate_answer_box", kAnswerSprite, at(kAnswerAt.x, kAnswerAt.y, kAnswerSize));
    gate.answerText = stretchedLabel(box->object(), "gate_answer", "", kAnswerFont);
    gate.answerText->anchorMax = {1, 0.94f};
    key(pad, "gate_key_back", kBackKeySprite, kBackLabel, {kBackX, kAnswerAt.y}, [self] { self->BackClicked(); });
    for (int n = 0; n < 10; ++n) {
        const int digit = (n + 1) % 10;  // 1 2 3 4 5 / 6 7 8 9 0
        const float x = (static_cast<float>(n % 5) - 2) * kKeyGap;
        key(pad, "gate_key_" + std::to_string(digit), kKeySprite, std::to_string(digit), {x, kKeyRowsY[n / 5]},
            [self, digit] { self->KeyClicked(digit); });
    }
    return pad;
}

// A label's English words, said in the language of now by the gate's words().
struct Wording {
    engine::Handle<engine::Text> label;
    std::string english;
};
using Words = std::function<std::string(const std::string&)>;

void reword(const std::vector<Wording>& wordings, const Words& words) {
    if (!words) return;
    for (const Wording& w : wordings)
        if (w.label) w.label->text = words(w.english);
}

// "gate_choices": the grown-ups' choices in rows of five on a panel of the card's paper.
void choiceRows(engine::ObjectHandle page, const std::vector<GuardedChoice>& choices,
                std::shared_ptr<std::vector<Wording>> wordings, Words words) {
    engine::Handle<engine::Image> panel =
        recipes::picture(page, "gate_choices", kChoicePanel, at(0, kChoicesY, kChoicesSize));
    panel->raycastTarget = true;
    auto marks = std::make_shared<std::vector<std::pair<engine::Handle<engine::Image>, std::function<bool()>>>>();
    auto mark = [marks] {
        for (auto& [image, chosen] : *marks)
            if (image) image->color = chosen && chosen() ? engine::Color::white() : kUnchosen;
    };
    for (size_t i = 0; i < choices.size(); ++i) {
        const GuardedChoice& c = choices[i];
        const auto column = static_cast<float>(i % kChoicesPerRow), line = static_cast<float>(i / kChoicesPerRow);
        const float x = (column - (kChoicesPerRow - 1) / 2.0f) * kChoiceGap.x;
        const float y = kChoicesSize.y / 2 - kChoiceGap.y / 2 - line * kChoiceGap.y;
        engine::ObjectHandle button = recipes::pictureButton(
            panel->object(), c.name, kActionSprite, at(x, y, kChoiceSize),
            [choose = c.choose, wordings, words, mark] {
                choose();
                mark();
                reword(*wordings, words);
            });
        engine::Handle<engine::Image> name = recipes::picture(button, c.name + "_name", c.sprite, Place{});
        name->stretch();
        name->anchorMax = {1, 0.94f};  // on the button's face, above its shadow
        name->raycastTarget = false;
        marks->push_back({button->require<engine::Image>().handle<engine::Image>(), c.chosen});
    }
    mark();
}

// The switches in a column, each a wide button whose caption tells its state; a switched-off
// one is greyed.
void switchColumn(engine::ObjectHandle page, const std::vector<GuardedSwitch>& switches,
                  std::shared_ptr<std::vector<Wording>> wordings, const Words& words) {
    for (size_t i = 0; i < switches.size(); ++i) {
        const GuardedSwitch& sw = switches[i];
        const float y = kSwitchesY - static_cast<float>(i) * kSwitchGap;
        engine::ObjectHandle button = recipes::pictureButton(page, sw.name, kActionSprite, at(0, y, kSwitchSize), {});
        engine::Handle<engine::Text> caption =
            stretchedLabel(button, sw.name + "_label", "", kSwitchFont, engine::Color::white());
        caption->anchorMax = {1, 0.94f};
        engine::Handle<engine::Image> face = button->require<engine::Image>().handle<engine::Image>();
        // The caption's English follows the state, so a change of language rewords it too.
        const size_t wording = wordings->size();
        wordings->push_back({caption, ""});
        auto show = [wordings, wording, caption, face, sw, words] {
            const bool on = sw.on();
            (*wordings)[wording].english = on ? sw.captionOn : sw.captionOff;
            if (caption) caption->text = words ? words((*wordings)[wording].english) : (*wordings)[wording].english;
            if (face) face->color = on ? engine::Color::white() : kSwitchedOff;
        };
        show();
        button->require<engine::Button>().onClick = [set = sw.set, on = sw.on, show] {
            set(!on());
            show();
        };
    }
}

// "gate_guarded": the grown-ups' page, shown after the answers: the choices, the switches,
// and the row of actions at the bottom of the card.
engine::ObjectHandle guardedPage(engine::ObjectHandle card, engine::Handle<ParentalControlScript> gate,
                                 const std::vector<GuardedAction>& actions, std::vector<Wording>& wordings,
                                 const Words& words) {
    engine::ObjectHandle page = engine::createObject("gate_guarded", card);
    page->addComponent<engine::UiRect>().stretch();
    auto n = static_cast<float>(actions.size());
    for (size_t i = 0; i < actions.size(); ++i) {
        const GuardedAction& a = actions[i];
        float x = (static_cast<float>(i) - (n - 1) / 2) * kActionGap;
        engine::ObjectHandle button = recipes::pictureButton(
            page, a.name, kActionSprite, at(x, kActionsY, kActionSize), [gate, action = a.action] {
                action();
                gate->SuccessMessage();
            });
        engine::Handle<engine::Text> caption =
            stretchedLabel(button, a.name + "_label", words ? words(a.caption) : a.caption, kActionFont,
                           engine::Color::white());
        caption->anchorMax = {1, 0.94f};  // centred on the board's face, above its shadow
        wordings.push_back({caption, a.caption});
    }
    return page;
}

}  // namespace

engine::Handle<ParentalControlScript> gateDialog(const std::vector<GuardedAction>& actions,
                                                 const std::vector<GuardedChoice>& choices, Words words,
                                                 const std::vector<GuardedSwitch>& switches) {
    engine::ObjectHandle root = recipes::canvas("ParentalGate", kCanvasOrder);
    // Scaled by the height alone: the card fills most of it, and a very wide window (3:1 and
    // more) would otherwise push it past the top of the screen.
    root->require<engine::Canvas>().matchWidthOrHeight = 1;
    root->addComponent<engine::AudioSource>();
    auto& gate = root->addComponent<ParentalControlScript>();
    engine::Handle<ParentalControlScript> self = gate.handle<ParentalControlScript>();

    engine::ObjectHandle dialog = engine::createObject("gate_dialog", root);
    dialog->addComponent<engine::UiRect>().stretch();
    dim(dialog, self);
    engine::Handle<engine::Image> card =
        recipes::picture(dialog, "gate_card", kDialogSprite, at(0, kCardY, kCardSize));
    card->raycastTarget = true;
    engine::ObjectHandle cardObject = card->object();

    gate.parentalControlDialog = dialog;
    gate.questionText =
        recipes::label(cardObject, "gate_question", "", at(kQuestionAt.x, kQuestionAt.y, {700, 120}), kQuestionFont);
    gate.keypadObject = keypad(cardObject, gate);
    auto wordings = std::make_shared<std::vector<Wording>>();
    gate.guardedButtonObject = guardedPage(cardObject, self, actions, *wordings, words);
    if (!choices.empty()) choiceRows(gate.guardedButtonObject, choices, wordings, words);
    switchColumn(gate.guardedButtonObject, switches, wordings, words);
    gate.wrongAnswerClip = engine::AudioClip::loadEffect(kWrongAnswerClip);
    engine::Handle<engine::Text> thanks = recipes::label(cardObject, "gate_thanks", words ? words(kThanks) : kThanks,
                                                         at(0, -20, {760, 160}), kThanksFont);
    wordings->push_back({thanks, kThanks});
    gate.successMsgObject = thanks->object();
    gate.successMsgObject->setActive(false);

    recipes::pictureButton(cardObject, "gate_close", kCloseSprite, Place{{1, 1}, {-62, -58}, {104, 104}},
                           [self] { self->HideParentalControlDialog(); });
    return self;
}

}  // namespace game::gate

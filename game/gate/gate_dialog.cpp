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
constexpr const char* kBoardSprites[] = {"gate/board_1", "gate/board_2", "gate/board_3"};
constexpr const char* kCloseSprite = "ui/no";
constexpr const char* kActionSprite = "gate/button";
constexpr const char* kWrongAnswerClip = "sfx/wrong_1";

// In front of the menu and its quit dialog; the house ads stay in front of everything.
constexpr int kCanvasOrder = 20;
// The card, a little above the centre so it stays clear of the banner at the bottom; small
// enough for the height a very wide screen leaves (about 680 reference pixels).
constexpr engine::Vec2 kCardSize{850, 586};
constexpr float kCardY = 38;
// Large type and large boards: the grown-up reads and taps at arm's length.
constexpr float kQuestionFont = 104;
constexpr float kBoardFont = 96;
constexpr float kActionFont = 42;
constexpr float kThanksFont = 96;
constexpr engine::Vec2 kBoardSize{210, 153};
constexpr float kBoardGap = 260;
constexpr engine::Vec2 kActionSize{345, 115};
constexpr float kActionGap = 380;
constexpr const char* kThanks = "Thank you!";
// The choices' panel covers the boards, between the question and the actions (relative to
// the actions' row, whose centre is 205 below the card's).
constexpr const char* kChoicePanel = "gate/choices";
constexpr float kChoicesY = 170;
constexpr engine::Vec2 kChoicesSize{790, 190};
constexpr int kChoicesPerRow = 5;
constexpr engine::Vec2 kChoiceSize{148, 78};
constexpr engine::Vec2 kChoiceGap{158, 92};
constexpr engine::Color kUnchosen{0.72f, 0.72f, 0.72f, 1};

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
    auto& button = o->addComponent<engine::Button>();
    button.pressedTint = engine::Color::white();
    button.onClick = [gate] { gate->OutsideClicked(); };
}

// Board n (1 to 3): a picture that passes its own label to the gate when tapped.
engine::ObjectHandle board(engine::ObjectHandle card, engine::Handle<ParentalControlScript> gate, int n) {
    std::string name = "gate_board_" + std::to_string(n);
    float x = static_cast<float>(n - 2) * kBoardGap;
    engine::ObjectHandle o = recipes::pictureButton(card, name, kBoardSprites[n - 1], at(x, -45, kBoardSize), {});
    engine::Handle<engine::Text> label = stretchedLabel(o, name + "_label", "", kBoardFont);
    o->require<engine::Button>().onClick = [gate, label] { gate->OptionClicked(label); };
    return o;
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

// "gate_choices": the grown-ups' choices in rows of five on a panel of the card's paper,
// which covers the answer boards while the guarded part shows (their taps are ignored then).
void choiceRows(engine::ObjectHandle row, engine::Handle<ParentalControlScript> gate,
                const std::vector<GuardedChoice>& choices, std::shared_ptr<std::vector<Wording>> wordings,
                Words words) {
    engine::Handle<engine::Image> panel =
        recipes::picture(row, "gate_choices", kChoicePanel, at(0, kChoicesY, kChoicesSize));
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
            [gate, choose = c.choose, wordings, words, mark] {
                choose();
                mark();
                reword(*wordings, words);
                gate->SuccessMessage();
            });
        engine::Handle<engine::Image> name = recipes::picture(button, c.name + "_name", c.sprite, Place{});
        name->stretch();
        name->anchorMax = {1, 0.94f};  // on the button's face, above its shadow
        name->raycastTarget = false;
        marks->push_back({button->require<engine::Image>().handle<engine::Image>(), c.chosen});
    }
    mark();
}

// "gate_guarded": the row of actions for grown-ups, shown after a right answer.
engine::ObjectHandle guardedRow(engine::ObjectHandle card, engine::Handle<ParentalControlScript> gate,
                                const std::vector<GuardedAction>& actions, std::vector<Wording>& wordings,
                                const Words& words) {
    engine::ObjectHandle row = engine::createObject("gate_guarded", card);
    auto& box = row->addComponent<engine::UiRect>();
    box.setAnchor({0.5f, 0.5f});
    box.anchoredPosition = {0, -205};
    box.sizeDelta = {kCardSize.x - 60, kActionSize.y};
    auto n = static_cast<float>(actions.size());
    for (size_t i = 0; i < actions.size(); ++i) {
        const GuardedAction& a = actions[i];
        float x = (static_cast<float>(i) - (n - 1) / 2) * kActionGap;
        engine::ObjectHandle button = recipes::pictureButton(
            row, a.name, kActionSprite, at(x, 0, kActionSize), [gate, action = a.action] {
                action();
                gate->SuccessMessage();
            });
        engine::Handle<engine::Text> caption =
            stretchedLabel(button, a.name + "_label", words ? words(a.caption) : a.caption, kActionFont,
                           engine::Color::white());
        caption->anchorMax = {1, 0.94f};  // centred on the board's face, above its shadow
        wordings.push_back({caption, a.caption});
    }
    return row;
}

}  // namespace

engine::Handle<ParentalControlScript> gateDialog(const std::vector<GuardedAction>& actions,
                                                 const std::vector<GuardedChoice>& choices, Words words) {
    engine::ObjectHandle root = recipes::canvas("ParentalGate", kCanvasOrder);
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
    gate.questionText = recipes::label(cardObject, "gate_question", "", at(0, 115, {760, 140}), kQuestionFont);
    for (int n = 1; n <= 3; ++n) gate.optionObjects[static_cast<size_t>(n - 1)] = board(cardObject, self, n);
    auto wordings = std::make_shared<std::vector<Wording>>();
    gate.guardedButtonObject = guardedRow(cardObject, self, actions, *wordings, words);
    if (!choices.empty()) choiceRows(gate.guardedButtonObject, self, choices, wordings, words);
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

std::vector<std::string> gateSprites() {
    std::vector<std::string> out{kDialogSprite, kCloseSprite, kActionSprite, kChoicePanel};
    for (const char* s : kBoardSprites) out.push_back(s);
    return out;
}

std::vector<std::string> gateSounds() { return {kWrongAnswerClip}; }

}  // namespace game::gate

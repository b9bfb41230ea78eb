// SPDX-License-Identifier: MIT
// "MenuScene": the main menu. A sky, the logo, one big picture button for each game of the
// table, the quit button and its yes/no dialog. No words: a child finds the games by their
// pictures. In the top-left corner, small, the grown-ups' button opens the parental gate,
// behind which are the languages, the ads switch and the store links (rate the app, more
// games); they are nowhere else.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/ads/ad_manager_recipe.h"
#include "game/ads/display_ads.h"
#include "game/app/back_key.h"
#include "game/app/language.h"
#include "game/app/menu_buttons.h"
#include "game/app/numbers.h"
#include "game/app/recipes.h"
#include "game/app/scene_names.h"
#include "game/app/words.h"
#include "game/gate/gate_dialog.h"
#include "game/scenes/games.h"
#include "game/scenes/scenes.h"

namespace game::scenes {

namespace {

using recipes::Place;

constexpr const char* kGrownUpsSprite = "ui/adults";

// The meadow's round things, at their own proportions on every screen shape: the smiling sun
// at the top left, clouds, the rainbow behind the buttons, trees and bushes at the sides and
// flowers along the bottom.
const std::vector<recipes::Prop> kScenery{
    {"bg/rainbow", {0.6f, 0}, {0, 2.9f}, 1, 0},
    {"bg/sun_smile", {0, 1}, {1.8f, -1.6f}, 1, 1},
    {"bg/cloud_1", {0, 0.62f}, {0.6f, 0}, 1.1f, 2},
    {"bg/cloud_2", {0.5f, 1}, {-2.2f, -0.9f}, 0.85f, 2},
    {"bg/cloud_3", {1, 1}, {-3.6f, -2.4f}, 1, 2},
    {"bg/tree_round", {0, 0}, {0.6f, 2.4f}, 1, 3},
    {"bg/tree_round", {0, 0}, {1.9f, 2.2f}, 0.85f, 3},
    {"bg/tree_round", {1, 0}, {-0.8f, 2.4f}, 1, 3},
    {"bg/tree_pine", {0.35f, 0}, {0, 2.1f}, 0.5f, 3},
    {"bg/tree_pine", {0.72f, 0}, {0, 2.0f}, 0.5f, 3},
    {"bg/bush", {0, 0}, {1.6f, 0.9f}, 1, 4},
    {"bg/bush", {1, 0}, {-1.8f, 0.9f}, 1, 4},
    {"bg/flower_1", {0.1f, 0}, {0, 0.8f}, 1, 5},
    {"bg/flower_2", {0.26f, 0}, {0, 0.75f}, 1, 5},
    {"bg/flower_3", {0.42f, 0}, {0, 0.85f}, 1, 5},
    {"bg/flower_4", {0.58f, 0}, {0, 0.8f}, 1, 5},
    {"bg/flower_1", {0.74f, 0}, {0, 0.75f}, 1, 5},
    {"bg/flower_3", {0.9f, 0}, {0, 0.85f}, 1, 5},
};

// Where the game buttons stand, in reference pixels from the screen's centre: up to four in
// one row of big buttons; five to eight in two rows (the upper one holds the extra one of an
// odd number), smaller, under a smaller logo. The shortest screen (about 2.2:1) shows 343
// reference pixels above and below the centre, the narrowest (4:3) 584 either side.
struct MenuLayout {
    int perRow;
    float size, gap, rowGap, centreY;
    float logoScale;
    float quitCardY;      // the quit card's centre: above the game buttons, below the top edge
    float quitCardScale;  // of the card and its buttons
};

MenuLayout layoutFor(int n) {
    if (n <= 4) return {std::max(n, 1), 245, 45, 30, -110, 1, 195, 1};
    return {(n + 1) / 2, 160, 36, 24, -70, 0.62f, 228, 0.8f};
}

constexpr engine::Vec2 kLogoSize{470, 271};

void gameButtons(engine::ObjectHandle ui, engine::Handle<MenuButtons> buttons, const std::vector<GameEntry>& table) {
    int n = static_cast<int>(table.size());
    if (n == 0) return;
    const MenuLayout l = layoutFor(n);
    int rows = (n + l.perRow - 1) / l.perRow;
    for (int i = 0; i < n; ++i) {
        int row = i / l.perRow, col = i % l.perRow;
        int inRow = std::min(l.perRow, n - row * l.perRow);
        float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) / 2) * (l.size + l.gap);
        float y = l.centreY - (static_cast<float>(row) - static_cast<float>(rows - 1) / 2) * (l.size + l.rowGap);
        const GameEntry& g = table[static_cast<size_t>(i)];
        const std::string scene = g.scene;
        engine::ObjectHandle button =
            recipes::pictureButton(ui, g.menuButton, g.menuSprite, Place{{0.5f, 0.5f}, {x, y}, {l.size, l.size}},
                                   [buttons, scene] { buttons->LoadScene(scene); });
        // The game's pictures are decoded from the press on, on every core, while this pass
        // presents the squash; the release's load then finds them decoded or under way.
        button->getComponent<engine::Button>()->onPress = [scene] { engine::prefetchScene(scene); };
    }
}

// "QuitDialog", hidden at first: a dimmed screen, and a small card with yes (quit), the door
// picture and no (stay) in a row. A tap on the dimmed screen beside the card closes it, as the
// gate's does. The card stands above the game buttons, so that neither yes nor no lies where
// a game's button is: a child who opens the dialog by chance and then taps a game does not
// quit. The door and yes are small and far apart: a child tapping at random opens the dialog
// now and then, and its next tap closes it far more often than it finds yes.
constexpr engine::Vec2 kQuitCardSize{420, 273};
constexpr float kQuitRowY = -30;  // on the card, under its top strip
constexpr float kQuitButtonSize = 90;
constexpr float kQuitButtonGap = 140;
constexpr float kDoorSize = 96;

engine::ObjectHandle quitDialog(const MenuLayout& layout) {
    const float k = layout.quitCardScale;
    engine::ObjectHandle dialog = recipes::canvas("QuitDialog", 10);
    engine::ObjectHandle dimObject = engine::createObject("QuitDim", dialog);
    auto& dim = dimObject->addComponent<engine::Image>();
    dim.stretch();
    dim.color = {0.1f, 0.05f, 0.2f, 0.55f};
    recipes::dimBeyondView(dimObject, "QuitDimBeyond");
    engine::Handle<engine::Image> card =
        recipes::picture(dialog, "QuitCard", "ui/quit_dialog", Place{{0.5f, 0.5f}, {0, layout.quitCardY}, kQuitCardSize * k});
    card->raycastTarget = true;  // a press between the buttons hits nothing behind
    recipes::picture(card->object(), "QuitPicture", "ui/btn_quit",
                     Place{{0.5f, 0.5f}, {0, kQuitRowY * k}, engine::Vec2{kQuitButtonSize, kQuitButtonSize} * k});
    dialog->setActive(false);
    return dialog;
}

// "One, two, three" from the number bank once it speaks the language code; none while its
// voices are still another's (in the browser a chosen language's voices arrive a moment
// later, and the bank loads them again then).
std::vector<engine::AudioClip> oneTwoThree(const std::string& code) {
    engine::ObjectHandle bank = engine::find("NumbersObject");
    const Numbers* numbers = bank ? bank->getComponent<Numbers>() : nullptr;
    if (!numbers || numbers->femaleSounds.size() < 3) return {};
    const std::string& path = numbers->femaleSounds[0].path();
    const bool spoken = code == "en" ? path.rfind("voices/", 0) == 0 : path.rfind(code + "/", 0) == 0;
    if (!spoken) return {};
    return {numbers->femaleSounds.begin(), numbers->femaleSounds.begin() + 3};
}

// The grown-ups' corner: a small lock in the top-left corner that opens the gate, and the
// grown-ups' page behind it.
engine::Handle<ParentalControlScript> grownUpsCorner(engine::ObjectHandle ui, engine::Handle<MenuButtons> buttons) {
    // The languages whose every clip is there, each by its own name: a grown-up's choice is
    // kept and heard at once.
    auto gateOfScene = std::make_shared<engine::Handle<ParentalControlScript>>();
    std::vector<gate::GuardedChoice> languages;
    for (const Language& l : game::completeLanguages()) {
        const std::string code = l.code;
        languages.push_back({"gate_lang_" + code, "ui/lang_" + code,
                             [code, gateOfScene] {
                                 selectLanguage(code);
                                 if (*gateOfScene) (*gateOfScene)->Say([code] { return oneTwoThree(code); });
                             },
                             [code] { return currentLanguage() == code; }});
    }
    engine::Handle<ParentalControlScript> gate = gate::gateDialog(
        {
            {"gate_rate", "Rate this app", [buttons] { buttons->RateTheApp(); }},
            {"gate_more", "More games", [buttons] { buttons->LoadMoreGames(); }},
        },
        languages, words,
        {{"gate_ads", "Ads: on", "Ads: off", adsSwitchedOn, [](bool on) {
              switchAds(on);
              // Switched on behind the gate: the new banner waits until the gate closes.
              if (on && DisplayAds::instance) DisplayAds::instance->HideAdmobBanner();
          }}});
    *gateOfScene = gate;
    recipes::pictureButton(ui, "gate_open", kGrownUpsSprite, Place{{0, 1}, {24, -24}, {92, 92}, {0, 1}},
                           [gate] { gate->DisplayParentalControlDialog(); });
    return gate;
}

void build(const std::vector<GameEntry>& table) {
    engine::Handle<engine::Camera> cam = recipes::mainCamera();
    recipes::fittedBackground("bg/menu", cam);
    recipes::scenery(kScenery);

    const MenuLayout layout = layoutFor(static_cast<int>(table.size()));
    engine::ObjectHandle ui = recipes::canvas("MenuCanvas");
    recipes::picture(ui, "Logo", "ui/logo", Place{{0.5f, 1}, {0, -28 * layout.logoScale}, kLogoSize * layout.logoScale, {0.5f, 1}});

    engine::ObjectHandle dialog = quitDialog(layout);
    engine::Handle<MenuButtons> buttons = menuButtons(dialog);
    gameButtons(ui, buttons, table);
    recipes::pictureButton(ui, "QuitButton", "ui/btn_quit", Place{{1, 1}, {-28, -28}, {kDoorSize, kDoorSize}, {1, 1}},
                           [buttons] { buttons->ShowQuitDialog(); });
    auto& dim = dialog->child("QuitDim")->addComponent<engine::Button>();
    dim.pressedTint = engine::Color::white();
    dim.onClick = [buttons] { buttons->HideQuitDialog(); };
    engine::ObjectHandle card = dialog->child("QuitCard");
    const float k = layout.quitCardScale;
    const engine::Vec2 rowButton = engine::Vec2{kQuitButtonSize, kQuitButtonSize} * k;
    recipes::pictureButton(card, "QuitYesButton", "ui/yes", Place{{0.5f, 0.5f}, {-kQuitButtonGap * k, kQuitRowY * k}, rowButton},
                           [buttons] { buttons->Quit(); });
    recipes::pictureButton(card, "QuitNoButton", "ui/no", Place{{0.5f, 0.5f}, {kQuitButtonGap * k, kQuitRowY * k}, rowButton},
                           [buttons] { buttons->HideQuitDialog(); });

    engine::Handle<ParentalControlScript> gate = grownUpsCorner(ui, buttons);
    // Between the menu and its dialogs: while either is up or closing, and a moment after,
    // no press reaches the menu.
    recipes::pressShield(5, {dialog, gate->parentalControlDialog});

    // Back closes the gate when it is open; otherwise it opens the quit dialog, and closes
    // it again when it is open.
    buttons->gameObject().addComponent<BackKey>().onBack = [buttons, gate] {
        if (gate->parentalControlDialog->activeSelf())
            gate->HideParentalControlDialog();
        else if (buttons->quitCanvas->activeSelf())
            buttons->HideQuitDialog();
        else
            buttons->ShowQuitDialog();
    };
}

}  // namespace

// Decoded ahead: what the menu shows when it comes up, so its first picture is whole. The
// dialogs' pictures (the quit dialog's, the gate's) are decoded when one first opens, and
// take no memory while a child only looks at the menu.
engine::SceneDef menuScene(const std::vector<GameEntry>& table) {
    engine::SceneDef def{kMenuScene, [table] { build(table); }, {"bg/menu", "ui/logo", "ui/btn_quit"}, {recipes::kClickSound}};
    def.sprites.push_back(kGrownUpsSprite);
    for (const GameEntry& g : table)
        if (std::find(def.sprites.begin(), def.sprites.end(), g.menuSprite) == def.sprites.end())
            def.sprites.push_back(g.menuSprite);
    for (const std::string& sprite : recipes::spritesOf(kScenery)) def.sprites.push_back(sprite);
    return def;
}

}  // namespace game::scenes

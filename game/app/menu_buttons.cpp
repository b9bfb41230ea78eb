// SPDX-License-Identifier: MIT
#include "game/app/menu_buttons.h"

#include <optional>

#include "engine/app.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "game/app/scene_names.h"
#include "game/app/static_arrays.h"
#include "game/app/store_links.h"

namespace game {

// Carries out what the scenes' buttons ask for. An action that loads a scene first asks takeLoad,
// which grants one load for the life of the component and turns away taps that follow too closely
// on the one that opened the scene; only then does it click and load. The dialog, link and quit
// actions skip that gate, so they can be repeated.
void MenuButtons::start() {
    if (engine::activeSceneName().find(kPuzzleScene) == std::string::npos) return;
    StaticArrays::loadOrdertype(false);
    if (StaticArrays::ordertype == StaticArrays::RANDOM)
        modeBtnImage->overrideSprite = sequenceSprite;
    else if (StaticArrays::ordertype == StaticArrays::SEQUENCE)
        modeBtnImage->overrideSprite = randomSprite;
}

void MenuButtons::PlaySound() { audioSource->playOneShot(audioclip); }

bool MenuButtons::takeLoad() {
    if (loading) return false;
    // The back key is no second tap: it acts at once.
    std::optional<double> tapped = engine::activeSceneTappedAt();
    // A scene opened by a tap at 10.0 s refuses taps until 10.4 s. The refusal leaves loading
    // false, so a later tap still works.
    if (tapped && !engine::input::backPressed() && engine::timeNow() - *tapped < kSettleSeconds) return false;
    loading = true;
    return true;
}

void MenuButtons::LoadMoreGames() {
    PlaySound();
    engine::openUrl(developerPageUrl(storeLinkSettings()));
}

void MenuButtons::LoadScene(const std::string& sceneName) {
    if (!takeLoad()) return;
    PlaySound();
    engine::loadScene(sceneName);
}

void MenuButtons::LoadPuzzleScene() {
    if (!takeLoad()) return;
    PlaySound();
    engine::loadScene(kPuzzleScene);
}

void MenuButtons::LoadCountScene() {
    if (!takeLoad()) return;
    PlaySound();
    engine::loadScene(kCountScene);
}

void MenuButtons::LoadMenuScene() {
    if (!takeLoad()) return;
    PlaySound();
    engine::loadScene(kMenuScene);
}

void MenuButtons::LoadNextScene() {
    if (!takeLoad()) return;
    PlaySound();
    engine::loadScene(engine::activeSceneIndex());
}

void MenuButtons::ShowQuitDialog() {
    PlaySound();
    quitCanvas->setActive(true);
}

void MenuButtons::HideQuitDialog() {
    PlaySound();
    quitCanvas->setActive(false);
}

void MenuButtons::Quit() {
    PlaySound();
    engine::quit();
}

// The gate comes before the switch, so a double tap cannot flip the order twice and end where it
// began.
void MenuButtons::ToggleMode() {
    if (!takeLoad()) return;
    PlaySound();
    if (StaticArrays::ordertype == StaticArrays::RANDOM) {
        StaticArrays::ordertype = StaticArrays::SEQUENCE;
        // The next puzzle game starts a fresh pass at number 1.
        if (StaticArrays::sequencetList) StaticArrays::sequencetList->clear();
    } else if (StaticArrays::ordertype == StaticArrays::SEQUENCE) {
        StaticArrays::ordertype = StaticArrays::RANDOM;
    }
    // Stored before the reload, because start in the reloaded puzzle scene reads the order again
    // through loadOrdertype.
    engine::prefs::setString(StaticArrays::ORDERTYPE, StaticArrays::ordertype);
    engine::loadScene(engine::activeSceneIndex());
}

void MenuButtons::RateTheApp() { engine::openUrl(appPageUrl(storeLinkSettings())); }

}  // namespace game

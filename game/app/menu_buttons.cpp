// SPDX-License-Identifier: MIT
#include "game/app/menu_buttons.h"

#include "engine/app.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "game/app/recipes.h"
#include "game/app/scene_names.h"
#include "game/app/store_links.h"

namespace game {

void MenuButtons::PlaySound() { audioSource->playOneShot(audioclip); }

// A refusal during settling leaves the flag as it was, so a later tap can still load. Once
// granted, nothing in this class clears the flag, and because it is tested first even the back key
// cannot start a second load.
bool MenuButtons::takeLoad() {
    if (loading) return false;
    // The back key is no second tap: it acts at once.
    if (!engine::input::backPressed() && settlingAfterLoad()) return false;
    loading = true;
    return true;
}

void MenuButtons::LoadMoreGames() {
    PlaySound();
    engine::openUrl(developerPageUrl(storeLinkSettings()));
}

void MenuButtons::LoadScene(const std::string& sceneName) {
    // Asked before the click, so a refused tap is silent as well as without effect.
    if (!takeLoad()) return;
    PlaySound();
    engine::loadScene(sceneName);
}

// The two games the menu's actions name (a button may be bound to them); every other scene
// is reached by LoadScene with its name.
void MenuButtons::LoadPuzzleScene() { LoadScene("MapShadows"); }

void MenuButtons::LoadCountScene() { LoadScene("CountScene"); }

void MenuButtons::LoadMenuScene() {
    if (!takeLoad()) return;
    PlaySound();
    engine::loadScene(kMenuScene);
}

void MenuButtons::LoadNextScene() { LoadNextSceneAfter({}); }

void MenuButtons::LoadNextSceneAfter(const std::function<void()>& change) {
    if (!takeLoad()) return;
    PlaySound();
    // Runs only after takeLoad has granted the load, so a double tap cannot make the change twice,
    // and before the reload is requested. An empty function, as LoadNextScene passes, is skipped.
    if (change) change();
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

void MenuButtons::RateTheApp() { engine::openUrl(appPageUrl(storeLinkSettings())); }

engine::Handle<MenuButtons> menuButtons(engine::ObjectHandle quitCanvas) {
    engine::ObjectHandle o = engine::createObject("MenuButtons");
    auto& source = o->addComponent<engine::AudioSource>();
    auto& buttons = o->addComponent<MenuButtons>();
    // May be empty, as by default. ShowQuitDialog and HideQuitDialog use the handle unchecked, so
    // a scene without a dialog must not bind them.
    buttons.quitCanvas = quitCanvas;
    // PlaySound needs both source and clip, so they are set before the handle is given out.
    buttons.audioSource = source.handle<engine::AudioSource>();
    buttons.audioclip = engine::AudioClip::loadEffect(recipes::kClickSound);
    return buttons.handle<MenuButtons>();
}

}  // namespace game

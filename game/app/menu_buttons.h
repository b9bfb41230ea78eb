// SPDX-License-Identifier: MIT
#pragma once
// The navigation actions that the scenes' buttons are bound to: the menu, the games, a
// reload of the current scene, the quit dialog and the store links. The games never see this
// header: they leave through the frame's GameExits, which acts through it; the store links
// are reached only from behind the menu's gate.
#include <functional>
#include <string>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "game/app/settle.h"

namespace game {

class MenuButtons : public engine::Behaviour<MenuButtons> {
public:
    // Set by the scene.
    engine::ObjectHandle quitCanvas;  // the quit confirmation dialog
    engine::Handle<engine::AudioSource> audioSource;
    engine::AudioClip audioclip;  // the click

    // A loading action acts once: after it, the scene's loading actions do nothing until the
    // next scene is there. Nor does any button act within kSettleSeconds of the tap that
    // loaded this scene: that is the second tap of a double tap, landing on the scene the
    // first tap loaded (on the shelf each load counts as a game). The back key acts at once.
    static constexpr double kSettleSeconds = game::kSettleSeconds;

    // Button actions. Each plays the click first, except RateTheApp.
    void LoadMoreGames();
    void LoadScene(const std::string& sceneName);
    void LoadPuzzleScene();  // "MapShadows"
    void LoadCountScene();   // "CountScene"
    void LoadMenuScene();
    void LoadNextScene();  // reloads the active scene by its build index
    void ShowQuitDialog();
    void HideQuitDialog();
    void Quit();
    void RateTheApp();

    // LoadNextScene with a change made first, once the load is sure to act (after the click):
    // what the next game of the scene is to show.
    void LoadNextSceneAfter(const std::function<void()>& change);

private:
    void PlaySound();
    // True (and from then on false) when a loading action may act now.
    bool takeLoad();

    bool loading = false;
};

// "MenuButtons": the navigation actions with their click, played on the object's own audio
// source.
engine::Handle<MenuButtons> menuButtons(engine::ObjectHandle quitCanvas = {});

}  // namespace game

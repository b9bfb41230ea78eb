// SPDX-License-Identifier: MIT
#pragma once
// The navigation actions that the scenes' buttons are bound to: the menu, the games, a
// reload of the current scene, the quit dialog and the store links. In the puzzle scene it
// also shows the number-order button and switches the order.
#include <string>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/sprite.h"
#include "engine/ui.h"

namespace game {

class MenuButtons : public engine::Behaviour<MenuButtons> {
public:
    // Set by the scene.
    engine::ObjectHandle quitCanvas;  // the quit confirmation dialog
    engine::Handle<engine::AudioSource> audioSource;
    engine::AudioClip audioclip;  // the click
    engine::Handle<engine::Image> modeBtnImage;  // the number-order button (puzzle scene)
    engine::Sprite randomSprite;    // shown while the order is sequence
    engine::Sprite sequenceSprite;  // shown while the order is random

    // In a puzzle scene: loads the order from the preference and shows the order a tap
    // switches to.
    void start() override;

    // A loading action acts once: after it, the scene's loading actions do nothing until the
    // next scene is there. Nor do they act within kSettleSeconds of the tap that loaded this
    // scene: that is the second tap of a double tap, landing on the scene the first tap
    // loaded (on the shelf each load counts as a game). The back key acts at once.
    static constexpr double kSettleSeconds = 0.4;

    // Button actions. Each plays the click first, except RateTheApp.
    void LoadMoreGames();
    void LoadScene(const std::string& sceneName);
    void LoadPuzzleScene();
    void LoadCountScene();
    void LoadMenuScene();
    void LoadNextScene();  // reloads the active scene by its build index
    void ShowQuitDialog();
    void HideQuitDialog();
    void Quit();
    void ToggleMode();  // random <-> sequence, stored, then a reload
    void RateTheApp();

private:
    void PlaySound();
    // True (and from then on false) when a loading action may act now.
    bool takeLoad();

    bool loading = false;
};

}  // namespace game

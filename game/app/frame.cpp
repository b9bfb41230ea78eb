// SPDX-License-Identifier: MIT
#include "game/app/frame.h"

#include <vector>

#include "engine/error.h"
#include "engine/ignore_failure.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "game/ads/display_ads.h"
#include "game/app/back_key.h"
#include "game/app/menu_buttons.h"

namespace game {

// Gives games the shared services of the frame: the number bank, the play count for ads, scene
// reloads and the ways out. Objects are looked up when asked for, while run-wide state sits in
// function-local statics that resetRun() puts back, along with whatever games registered through
// RunReset.
engine::ObjectHandle numberBankObject() {
    engine::ObjectHandle bank = engine::find("NumbersObject");
    if (!bank) throw engine::EngineError("no number bank \"NumbersObject\": the start-up scenes make it");
    return bank;
}

Numbers& numberBank() { return numberBankObject()->require<Numbers>(); }

void countPlayForAds() {
    if (!DisplayAds::instance) return;
    engine::ignoreFailure("counting a play for the ads", [] { DisplayAds::DisplayInterstitial(2); });
}

void reloadGame() { engine::loadScene(engine::activeSceneIndex()); }

namespace {

RunState& state() {
    static RunState s;
    return s;
}

// Built on first use, because RunReset objects in other files may register before this file's own
// statics would be initialized.
std::vector<void (*)()>& gameResets() {
    static std::vector<void (*)()> resets;
    return resets;
}

}  // namespace

RunState& runState() { return state(); }

RunReset::RunReset(void (*reset)()) { gameResets().push_back(reset); }

void GameExits::toMenu() const { navigation->require<MenuButtons>().LoadMenuScene(); }

void GameExits::nextGame() const { navigation->require<MenuButtons>().LoadNextScene(); }

void GameExits::nextGameAfter(const std::function<void()>& change) const {
    navigation->require<MenuButtons>().LoadNextSceneAfter(change);
}

GameExits gameExits() {
    engine::Handle<MenuButtons> buttons = menuButtons();
    // Each call adds another BackKey, so a scene should ask for its exits once.
    buttons->gameObject().addComponent<BackKey>().onBack = [buttons] { buttons->LoadMenuScene(); };
    GameExits exits;
    exits.navigation = buttons->object();
    return exits;
}

void resetRun() {
    state() = RunState{};
    // Runs after the shared state is back to its defaults. Registration order across files is not
    // fixed, so no reset may rely on another.
    for (void (*reset)() : gameResets()) reset();
}

}  // namespace game

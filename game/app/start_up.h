// SPDX-License-Identifier: MIT
#pragma once
// The start-up chain: build index 0 hands over to index 1, which keeps the number bank
// for the whole run and loads index 2 in the background.
#include "engine/component.h"
#include "engine/handle.h"
#include "game/app/level_loader.h"

namespace game {

// In scene 0: loads scene 1 when the scene starts.
class PreInitializingScript : public engine::Behaviour<PreInitializingScript> {
public:
    void start() override;
};

// In scene 1: keeps the number bank across loads, then loads scene 2 with the progress
// display of levelLoader.
class InitializingScript : public engine::Behaviour<InitializingScript> {
public:
    // Set by the scene.
    engine::ObjectHandle numbersObject;
    engine::Handle<LevelLoader> levelLoader;

    void start() override;
};

}  // namespace game

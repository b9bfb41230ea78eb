// SPDX-License-Identifier: MIT
#pragma once
// What a game may ask of the frame around it, and all of it. A game's folder includes this
// header, the scene recipes (recipes.h), the asset families (asset_family.h) and
// presentation/, and nothing else of the game: not the ads, not another game
// (tests/layering.sh checks it).
//
//  - the number bank, the shared settings and number pools (Numbers, StaticArrays);
//  - the main camera, with one error for a scene that has none;
//  - counting a play towards the next full-screen ad;
//  - the intro variant that the puzzle draws and the shelf items enter by (IntroTween);
//  - reloading the current game's scene for its next game;
//  - the shared sparkles and fades (presentation/).
//
// Parts of a game report to their controller through the signals of presentation/signal.h,
// which the controller connects when it sets its scene up.
#include "engine/handle.h"
#include "game/app/numbers.h"
#include "game/app/static_arrays.h"
#include "game/presentation/fades.h"
#include "game/presentation/main_camera.h"
#include "game/presentation/signal.h"
#include "game/presentation/sparkles.h"

namespace game {

// The object "NumbersObject" that the start-up scenes keep for the whole run; a run without
// it (a scene loaded on its own) is an engine error.
engine::ObjectHandle numberBankObject();
// Its Numbers component.
Numbers& numberBank();

// A game counts towards the next full-screen ad: DisplayInterstitial(2) when an ad manager
// exists. Ads never stop a game: a failure of the call is logged and goes no further.
void countPlayForAds();

// The next game of a game that is one scene load: the active scene loads again, by its build
// index, at the next frame.
void reloadGame();

// The intro variant of the latest puzzle game. The puzzle draws it (as Controller::tweenType)
// and its pieces enter by it; the shelf items enter the same way.
struct IntroTween {
    IntroTween() = delete;
    // 1 to 8 once a puzzle game has started in this run; 0 before: no intro.
    static inline int type = 0;
};

}  // namespace game

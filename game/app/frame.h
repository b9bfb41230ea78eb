// SPDX-License-Identifier: MIT
#pragma once
// What a game may ask of the frame around it, and all of it. A game's folder includes this
// header, the scene recipes (recipes.h), the asset families (asset_family.h) and
// presentation/, and nothing else of the game: not the menu's actions, not the store links,
// not the ads, not another game (tests/layering.sh checks it, through the headers these
// include too).
//
//  - the number bank, the shared settings and number pools (Numbers, StaticArrays);
//  - the main camera, with one error for a scene that has none;
//  - counting a play towards the next full-screen ad;
//  - reloading the current game's scene for its next game;
//  - the run state (RunState): what one run keeps across scene loads that is no one game's,
//    and the reset of a game's own statics at a new run (RunReset);
//  - the way out of a game and into its next one (GameExits);
//  - the shared sparkles and fades (presentation/).
//
// Parts of a game report to their controller through the signals of presentation/signal.h,
// which the controller connects when it sets its scene up.
#include <functional>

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

// What one run keeps across scene loads and no one game owns, in one place: a new run (or a
// test) puts all of it back to these values (resetRun). A game's own statics stay in its
// classes, under the names they have; it hands their reset to a RunReset.
struct RunState {
    // The intro variant of the latest puzzle game, 1 to 8; 0 before the first one of the run.
    // The puzzle publishes the variant it draws, and the shelf items enter by it too.
    int introTween = 0;
};
RunState& runState();

// A game's statics that outlive its scenes are put back at a new run by the function given
// here: one namespace-scope object in the file that defines them, so the reset stays in the
// game's folder and nothing outside it lists the game's statics.
class RunReset {
public:
    explicit RunReset(void (*reset)());
};

// A new run: the run state back to its values above, and every RunReset's function called.
void resetRun();

// The way out of a game and into its next one, for its home and play-again buttons: each
// plays the buttons' click, and a scene loads at most once (the second tap of a double tap
// does nothing), never within kSettleSeconds of the tap that loaded this scene.
class GameExits {
public:
    // Back to the menu.
    void toMenu() const;
    // The next game of a game that is one scene load: this scene again, by its build index.
    void nextGame() const;
    // The same with a change made first, once the load is sure to happen: what the next game
    // is to show (the puzzle's number order).
    void nextGameAfter(const std::function<void()>& change) const;

private:
    friend GameExits gameExits();
    engine::ObjectHandle navigation;
};

// A game scene's exits: the navigation object ("MenuButtons", the click's source) in the
// scene, and the back key bound to toMenu.
GameExits gameExits();

}  // namespace game

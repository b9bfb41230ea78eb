// SPDX-License-Identifier: MIT
#pragma once
// The number-to-shadow puzzle. One load of the scene is one game: when the scene starts the
// controller draws the numbers and a layout, a routine brings in the shadows one by one and
// then the pieces, and once every piece is placed it praises, shows the completion object
// and reloads the scene for the next game. Each piece tells it of its snap through the
// piece's onSnapped, which the controller connects when it makes the piece.
//
// What outlives a game lives outside it: the pools and the order in StaticArrays, the number
// bank, and the two statics below.
#include <array>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/routine.h"
#include "engine/sprite.h"
#include "game/app/frame.h"
#include "game/puzzle/layout_tables.h"

namespace game {

class Controller : public engine::Behaviour<Controller> {
public:
    // Set by the scene.
    engine::ObjectHandle mainObj;    // piece template: sprite renderer, audio source, collider, Draggable
    engine::ObjectHandle targetObj;  // shadow template: sprite renderer, audio source
    engine::ObjectHandle trigger;    // the completion object, inactive until the game is won
    engine::Handle<engine::AudioSource> audioSource;
    std::vector<engine::AudioClip> instaClips;  // creation sounds; at least two
    engine::ObjectHandle menuButtons;           // hidden for the first second or two

    // Pieces still to place in this game; each snap the pieces report takes one off.
    static inline int objCount = 3;
    // How this game's pieces fly in, 1 to 8; 0 before the first puzzle game of the run. The
    // controller publishes each draw in the frame's run state, where the shelf reads it.
    static inline int tweenType = 0;

    // Back to the values at process start.
    static void reset();

    void awake() override;      // hides the menu, finds the bank, counts a play for the ads
    void start() override;      // draws numbers, layout and clips; starts the layout routine

    // The numbers of a random-order game: size values from the pool of a sprite set drawn
    // afresh each game. Also chooses the sprites of that set.
    std::vector<int> GetRandomTriplet(int size);
    // The numbers of a sequence-order game: the next size values of the pass.
    std::vector<int> GetNextSequence(int size);

private:
    engine::Routine InstantiateOverTime();
    engine::Routine InstantiateSequence();
    engine::Routine layOut(bool sequence);
    // A piece of this game snapped (its onSnapped): one less to place; the last one completes
    // the game.
    void OnPiecePlaced();
    void PlayAppreciateSound();
    void ActivateTrigger();
    void LoadNext();
    void EnableMenuButtons();
    std::vector<int> GetRandPosOfArrayList(int length);
    // The number bank's sprites and shadows of set k (1 to 4).
    void useSpriteSet(int k);
    template <size_t N, size_t M>
    void chooseLayout(const std::array<layout_tables::Layout<N>, M>& sets);

    int typeSel = 0;
    std::vector<int> positionsOrder;
    engine::Random rand{engine::random::nextSeed()};
    engine::AudioClip appreciateSound;
    std::vector<engine::Vec3> initialPositions{layout_tables::initialPositions.begin(),
                                               layout_tables::initialPositions.end()};
    std::array<engine::Vec3, 4> initial4Positions = layout_tables::initial4Positions;
    std::vector<engine::Vec3> targetPositions{layout_tables::defaultTargetPositions.begin(),
                                              layout_tables::defaultTargetPositions.end()};
    std::array<layout_tables::Layout<3>, 6> targetPositionSets = layout_tables::targetPositionSets;
    std::array<layout_tables::Layout<4>, 2> target4PositionSets = layout_tables::target4PositionSets;
    std::array<layout_tables::Layout<3>, 7> targetPositionSets_wideScreen = layout_tables::targetPositionSets_wideScreen;
    std::array<layout_tables::Layout<4>, 2> target4PositionSets_wideScreen = layout_tables::target4PositionSets_wideScreen;
    float leftX = 0;
    std::array<int, 10> nums{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    engine::ObjectHandle numbersObject;
    engine::Handle<Numbers> numbers;
    std::vector<engine::Sprite> currentNumbers;
    std::vector<engine::Sprite> currentShadows;
    engine::AudioClip shadowClip;
    engine::AudioClip mainClip;
};

}  // namespace game

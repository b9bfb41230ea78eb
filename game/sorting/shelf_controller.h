// SPDX-License-Identifier: MIT
#pragma once
// One game of the shelf: three items, each a group of 1 to 5 pictures, to be dragged onto the
// shelf board labelled with their count. When the scene starts the controller draws three
// different numbers, gives each item its number and its board and listens to its onPlaced,
// fills the items' pictures and shuffles the boards' places; then it counts the placed items.
// At the third the item speaks its number (the lesson) and the praise follows 0.8 s later, so
// the two are heard apart; the scene reloads for the next game once the praise has ended, and
// never sooner than a second after the snap.
//
// A run-long play counter sets the stage: the first two games use the small numbers only (1
// to 4, the first 1 or 2), from the third on 1 to 5, and from the fifth the pictures inside
// an item are mixed.
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/sprite.h"
#include "engine/ui.h"

namespace game {

class ShelfController : public engine::Behaviour<ShelfController> {
public:
    // Set by the scene; entries 0 to 2 are used.
    std::vector<engine::ObjectHandle> containers;                 // the boards; board i is item i's
    std::vector<engine::Handle<engine::Text>> containerText;      // their number labels, moving with them
    std::vector<engine::ObjectHandle> numberObjects;              // the items, each with a DraggableSorting
    std::vector<engine::Sprite> fillObjects;                      // the pictures; at least one

private:
    std::vector<int> questionList;  // this game's numbers, in item order
    std::vector<int> numberList;    // the numbers still to draw from

public:
    // Shelf games started in this run; kept across scene loads.
    static inline int gameCount = 0;
    // Items placed in this game.
    int SnappedCount = 0;

    // Back to the value at process start.
    static void reset();

    void start() override;  // counts the game, draws the numbers, sets the items and boards

    // Told by an item when it is placed on its board: its onPlaced, connected when the scene
    // starts.
    void OnKeptObjectToBasket();

private:
    void FillQuestions();
    void SetTargets();
    void JumpleContainerPositions();
    void SetChildSprites(engine::ObjectHandle _numberObject, int _count);
    engine::Routine GameReload();
};

}  // namespace game

// SPDX-License-Identifier: MIT
#pragma once
// An item of the shelf game: a group of pictures that the child drags onto the shelf board
// carrying its count. It enters the way the latest puzzle's pieces did, follows the finger
// and snaps onto its board as soon as it comes within one unit of it, still being dragged:
// it glides there, its pictures come to the front, sparkles fly, the shelf is told (onPlaced)
// and the number is spoken. Dropped anywhere else (another item's board too) it springs back home
// while the number bank speaks a kind word.
//
// A press whose finger never went a finger's width from where it landed is a tap, not a
// drop: the item wiggles where it stands and nothing is said.
//
// The dragging itself is the item's DragPiece; this is what the shelf makes of it. Unlike
// the puzzle's piece it is given its board, makes only a soft pick-up sound at the
// press (its own clip goes on the camera's audio source, played at the snap), and stays
// pressable once placed, a press then doing nothing.
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "game/presentation/drag_piece.h"
#include "game/presentation/signal.h"

namespace game {

class DraggableSorting : public engine::Behaviour<DraggableSorting> {
public:
    // Set on the item.
    engine::ObjectHandle sparkles;  // copied onto the board at the snap
    engine::AudioClip objectClip;   // the item's sound at the snap
    engine::AudioClip pickUpClip;   // soft, at the press; none: silent
    // Set by the shelf controller when the scene starts.
    engine::ObjectHandle target;  // the item's board
    int question = 0;             // its number, 1 to 5
    // Raised once, when the item snaps onto its board; the shelf controller connects it.
    Signal<engine::ObjectHandle> onPlaced{"a placed shelf item"};

    void awake() override;  // listens to the item's DragPiece
    void start() override;  // intro; finds the camera's audio source and the number bank

private:
    void OnPicked();                          // the pick-up sound; the clip onto the audio source
    void SnapMe(engine::ObjectHandle board);  // in front, sparkles, the shelf told, the number said
    void OnDropped();                         // a kind word from the number bank
    void OnTapped();                          // a wiggle, and nothing said
    // Sorting order of every sprite renderer of the object and its active descendants.
    void ChangeLayers(engine::ObjectHandle _object, int _layer);

    engine::Handle<DragPiece> dragPiece;
    engine::Handle<engine::AudioSource> audioSource;
    engine::ObjectHandle NumberObject;
};

}  // namespace game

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
// Unlike the puzzle's piece it is given its board, makes only a soft pick-up sound at the
// press (its own clip goes on the camera's audio source, played at the snap), and stays
// pressable once placed, a press then doing nothing.
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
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

    void awake() override;        // remembers where the item was made
    void start() override;        // intro; finds the camera's audio source and the number bank
    void update() override;       // follows the pointer while dragged
    void onMouseDown() override;  // press: the pick-up sound; puts the clip on the audio source
    void onMouseUp() override;    // release: snap, a tap's wiggle, or spring back

    // For scene events: starts following the pointer.
    void EnableDrag();

private:
    void DragMe();
    bool TestCollision(engine::ObjectHandle other) const;
    void SnapMe();
    // Sorting order of every sprite renderer of the object and its active descendants.
    void ChangeLayers(engine::ObjectHandle _object, int _layer);

    engine::Handle<engine::AudioSource> audioSource;
    bool drag = false;
    bool snapped = false;
    engine::Vec3 initialPosition;
    engine::Vec2 pressedAt;  // the pointer at the press, in world units
    float farthest = 0;      // how far the pointer has gone from there during this press
    engine::ObjectHandle NumberObject;
    bool isTouchDevice = true;
};

}  // namespace game

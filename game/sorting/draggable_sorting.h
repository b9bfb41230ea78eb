// SPDX-License-Identifier: MIT
#pragma once
// An item of the shelf game: a group of pictures that the child drags onto the shelf board
// carrying its count. It enters the way the latest puzzle's pieces did, follows the finger
// and snaps onto its board as soon as it comes within one unit of it, still being dragged:
// it glides there, its pictures come to the front, sparkles fly, the shelf is told (onPlaced)
// and the number is spoken. Dropped anywhere else (another item's board too) it springs back home
// while the number bank speaks a kind word.
//
// Unlike the puzzle's piece it is given its board, makes no sound at the press (it only puts
// its clip on the camera's audio source, played at the snap), and stays pressable once
// placed, a press then doing nothing.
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
    // Set by the shelf controller when the scene starts.
    engine::ObjectHandle target;  // the item's board
    int question = 0;             // its number, 1 to 5
    // Raised once, when the item snaps onto its board; the shelf controller connects it.
    Signal<engine::ObjectHandle> onPlaced{"a placed shelf item"};

    void awake() override;        // remembers where the item was made
    void start() override;        // intro; finds the camera's audio source and the number bank
    void update() override;       // follows the pointer while dragged
    void onMouseDown() override;  // press: only puts the clip on the audio source
    void onMouseUp() override;    // release: snap, or spring back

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
    engine::ObjectHandle NumberObject;
    bool isTouchDevice = true;
};

}  // namespace game

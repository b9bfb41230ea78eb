// SPDX-License-Identifier: MIT
#pragma once
// A number piece of the puzzle. It flies in, grows and says its number when pressed,
// follows the finger and snaps onto its own shadow as soon as it comes within one unit of
// it, still being dragged, and tells the controller (onSnapped). Dropped anywhere else it
// plays a wrong-drop sound, shrinks and flies back to where it was created; a tap (a press
// and release less than a finger's width apart) shrinks back the same way with no sound.
//
// The shadow is found by name: piece "7(Clone)" pairs with "7_shadow(Clone)" only. The
// dragging itself is the piece's DragPiece; this is what the puzzle makes of it.
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/sprite.h"
#include "game/presentation/drag_piece.h"
#include "game/presentation/signal.h"

namespace game {

class Draggable : public engine::Behaviour<Draggable> {
public:
    // Set on the piece template.
    engine::ObjectHandle sparkles;                // copied onto the shadow at the snap
    std::vector<engine::AudioClip> wrongSnapClips;  // one drawn per wrong drop; not empty
    float scaleFrom = 0.5f;  // scale after a wrong drop
    float scaleTo = 1.0f;    // scale while held
    // Raised once, when the piece snaps onto its shadow; the controller connects it.
    Signal<engine::ObjectHandle> onSnapped{"a snapped puzzle piece"};

    // The name of the shadow that pairs with a piece of this name.
    static std::string shadowNameFor(const std::string& pieceName);

    void awake() override;  // listens to the piece's DragPiece
    void start() override;  // intro tween, finds the shadow

private:
    void OnPicked();                          // voice, on top, grow
    void SnapMe(engine::ObjectHandle spot);   // sparkles, the shadow's voice, the shadow hidden
    void OnDropped();                         // a wrong-drop sound, shrink
    void OnTapped();                          // shrink, with no sound

    engine::Handle<DragPiece> dragPiece;
    engine::ObjectHandle target;
    engine::Handle<engine::AudioSource> mainAudio;
    engine::Handle<engine::AudioSource> targetAudio;
    engine::Handle<engine::SpriteRenderer> sprite;
};

}  // namespace game

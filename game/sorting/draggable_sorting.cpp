// SPDX-License-Identifier: MIT
#include "game/sorting/draggable_sorting.h"

#include <vector>

#include "engine/camera.h"
#include "engine/error.h"
#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "game/app/frame.h"
#include "game/presentation/wiggle.h"

namespace game {

namespace {

constexpr double kSnapSeconds = 0.5;
constexpr int kPlacedOrder = 9;  // a placed item's pictures are drawn in front

Numbers& bank(engine::ObjectHandle numberObject) {
    if (!numberObject) throw engine::EngineError("a shelf item needs the number bank \"NumbersObject\"");
    return numberObject->require<Numbers>();
}

}  // namespace

void DraggableSorting::awake() {
    DragPiece& piece = gameObject().require<DragPiece>();
    dragPiece = piece.handle();
    piece.snapSeconds = kSnapSeconds;
    piece.answerWith(handle(), &DraggableSorting::OnPicked, &DraggableSorting::SnapMe, &DraggableSorting::OnDropped, &DraggableSorting::OnTapped);
}

void DraggableSorting::start() {
    dragPiece->enter(runState().introTween);
    audioSource = mainCamera().gameObject().require<engine::AudioSource>().handle<engine::AudioSource>();
    NumberObject = numberBankObject();
}

void DraggableSorting::OnPicked() {
    // The board as the shelf controller gave it, for the drag that begins now.
    dragPiece->target = target;
    if (pickUpClip) audioSource->playOneShot(pickUpClip);
    // The item's own clip is heard at the snap.
    audioSource->clip = objectClip;
}

void DraggableSorting::SnapMe(engine::ObjectHandle board) {
    ChangeLayers(object(), kPlacedOrder);
    audioSource->play();
    engine::instantiate(sparkles, board->position());
    onPlaced(object());
    bank(NumberObject).PlayNumberSound(question, false);
}

// A drop never made asks nothing: no kind word for a tap.
void DraggableSorting::OnTapped() { wiggle(object()); }

void DraggableSorting::OnDropped() { bank(NumberObject).PlayEncouragement(); }

void DraggableSorting::ChangeLayers(engine::ObjectHandle _object, int _layer) {
    for (engine::SpriteRenderer* r : _object->getComponentsInChildren<engine::SpriteRenderer>()) r->sortingOrder = _layer;
}

}  // namespace game

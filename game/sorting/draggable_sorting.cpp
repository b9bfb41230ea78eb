// SPDX-License-Identifier: MIT
#include "game/sorting/draggable_sorting.h"

#include <algorithm>

#include <vector>

#include "engine/camera.h"
#include "engine/error.h"
#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "game/app/frame.h"
#include "game/presentation/drag_piece.h"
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
    isTouchDevice = drag_piece::isTouchPlatform();
    initialPosition = gameObject().position();
}

void DraggableSorting::start() {
    drag_piece::playIntro(object(), runState().introTween);
    snapped = false;
    audioSource = mainCamera().gameObject().require<engine::AudioSource>().handle<engine::AudioSource>();
    NumberObject = numberBankObject();
}

void DraggableSorting::onMouseDown() {
    if (snapped) return;
    drag = true;
    pressedAt = drag_piece::pointerWorld();
    farthest = 0;
    if (pickUpClip) audioSource->playOneShot(pickUpClip);
    // The item's own clip is heard at the snap.
    audioSource->clip = objectClip;
}

void DraggableSorting::update() {
    if (!drag) return;
    DragMe();
    farthest = std::max(farthest, (drag_piece::pointerWorld() - pressedAt).length());
    // The snap comes while the finger is still down; the release then finds nothing to do.
    if (TestCollision(target)) {
        drag = false;
        SnapMe();
    }
}

void DraggableSorting::DragMe() { drag_piece::followPointer(gameObject(), isTouchDevice); }

bool DraggableSorting::TestCollision(engine::ObjectHandle other) const {
    return drag_piece::withinSnap(gameObject(), other);
}

void DraggableSorting::onMouseUp() {
    if (!drag) return;
    drag = false;
    // Judged where the pointer was let go: a quick flick's last move can come in the same
    // frame as its release, before update would have followed it.
    DragMe();
    if (TestCollision(target)) {
        SnapMe();
        return;
    }
    drag_piece::flyBack(object(), initialPosition);
    // A tap asks nothing: no kind word for a drop that was never made. A finger that went
    // away and came back did make a drop.
    farthest = std::max(farthest, (drag_piece::pointerWorld() - pressedAt).length());
    if (farthest < drag_piece::kFingerWidth) {
        wiggle(object());
        return;
    }
    bank(NumberObject).PlayEncouragement();
}

void DraggableSorting::SnapMe() {
    if (snapped) return;
    snapped = true;
    engine::Vec3 spot = target->position();
    engine::tween::moveTo(object(), spot, drag_piece::over(kSnapSeconds, engine::Ease::ExpoOut));
    ChangeLayers(object(), kPlacedOrder);
    audioSource->play();
    engine::instantiate(sparkles, spot);
    onPlaced(object());
    bank(NumberObject).PlayNumberSound(question, false);
}

void DraggableSorting::ChangeLayers(engine::ObjectHandle _object, int _layer) {
    for (engine::SpriteRenderer* r : _object->getComponentsInChildren<engine::SpriteRenderer>()) r->sortingOrder = _layer;
}

void DraggableSorting::EnableDrag() { drag = true; }

}  // namespace game

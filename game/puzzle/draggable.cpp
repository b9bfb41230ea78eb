// SPDX-License-Identifier: MIT
#include "game/puzzle/draggable.h"

#include <algorithm>

#include "engine/error.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "game/presentation/drag_piece.h"
#include "game/puzzle/controller.h"

namespace game {

namespace {

using drag_piece::over;

constexpr double kPressSeconds = 0.5;
constexpr double kSnapSeconds = 0.3;
constexpr int kOrderHeld = 3;
constexpr int kOrderDown = 2;

}  // namespace

std::string Draggable::shadowNameFor(const std::string& pieceName) {
    static const std::string clone = "(Clone)";
    std::string base = pieceName;
    for (size_t at = base.find(clone); at != std::string::npos; at = base.find(clone, at)) base.erase(at, clone.size());
    return base + "_shadow" + clone;
}

void Draggable::awake() {
    isTouchDevice = drag_piece::isTouchPlatform();
    initialPosition = gameObject().position();
}

void Draggable::start() {
    drag_piece::playIntro(object(), Controller::tweenType);
    snapped = false;
    sprite = gameObject().require<engine::SpriteRenderer>().handle<engine::SpriteRenderer>();
    std::string shadowName = shadowNameFor(gameObject().name());
    target = engine::find(shadowName);
    mainAudio = gameObject().require<engine::AudioSource>().handle<engine::AudioSource>();
    if (!target) throw engine::EngineError("piece " + gameObject().name() + " finds no shadow named " + shadowName);
    targetAudio = target->require<engine::AudioSource>().handle<engine::AudioSource>();
}

void Draggable::onMouseDown() {
    if (snapped) return;
    drag = true;
    pressedAt = drag_piece::pointerWorld();
    farthest = 0;
    mainAudio->play();
    sprite->sortingOrder = kOrderHeld;
    // The lift shows in the frame that read the press.
    engine::TweenOptions lift = over(kPressSeconds, engine::Ease::Spring);
    lift.firstStepNow = true;
    engine::tween::scaleTo(object(), {scaleTo, scaleTo, scaleTo}, lift);
}

void Draggable::update() {
    if (!drag) return;
    DragMe();
    farthest = std::max(farthest, (drag_piece::pointerWorld() - pressedAt).length());
    // The snap comes while the finger is still down; the release then finds nothing to do.
    if (TestCollision(target)) {
        drag = false;
        SnapMe();
    }
}

void Draggable::DragMe() { drag_piece::followPointer(gameObject(), isTouchDevice); }

bool Draggable::TestCollision(engine::ObjectHandle other) const { return drag_piece::withinSnap(gameObject(), other); }

void Draggable::onMouseUp() {
    if (!drag) return;
    drag = false;
    // Judged where the pointer was let go: a quick flick's last move can come in the same
    // frame as its release, before update would have followed it.
    DragMe();
    if (TestCollision(target)) {
        SnapMe();
        return;
    }
    if (wrongSnapClips.empty()) throw engine::EngineError("piece " + gameObject().name() + " has no wrong-drop sounds");
    // A tap only asked the piece its number, which it said at the press: it goes back with no
    // wrong-drop sound. A finger that went away and came back did make a drop.
    farthest = std::max(farthest, (drag_piece::pointerWorld() - pressedAt).length());
    if (farthest >= drag_piece::kFingerWidth)
        mainAudio->playOneShot(wrongSnapClips[static_cast<size_t>(engine::random::range(0, static_cast<int>(wrongSnapClips.size())))]);
    engine::tween::scaleTo(object(), {scaleFrom, scaleFrom, scaleFrom},
                           over(drag_piece::kFlyBackSeconds, engine::Ease::Spring));
    drag_piece::flyBack(object(), initialPosition);
    sprite->sortingOrder = kOrderDown;
}

void Draggable::SnapMe() {
    if (snapped) return;
    snapped = true;
    engine::Vec3 spot = target->position();
    engine::tween::moveTo(object(), spot, over(kSnapSeconds, engine::Ease::ExpoOut));
    gameObject().require<engine::CircleCollider2D>().setEnabled(false);
    sprite->sortingOrder = kOrderDown;
    onSnapped(object());
    targetAudio->play();
    engine::instantiate(sparkles, spot);
    target->require<engine::SpriteRenderer>().setEnabled(false);
}

void Draggable::EnableDrag() { drag = true; }

}  // namespace game

// SPDX-License-Identifier: MIT
#include "game/puzzle/draggable.h"

#include "engine/error.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "game/puzzle/controller.h"

namespace game {

namespace {

using drag_piece::over;

constexpr double kPressSeconds = 0.5;
constexpr double kSnapSeconds = 0.3;
// One above kOrderDown, so a held piece is drawn over those that have been put down.
constexpr int kOrderHeld = 3;
constexpr int kOrderDown = 2;

}  // namespace

// Removes each "(Clone)" from the name before adding the shadow's ending, so "5(Clone)" and a
// plain "5" both give "5_shadow(Clone)", the name a copy of the dressed shadow template carries.
std::string Draggable::shadowNameFor(const std::string& pieceName) {
    static const std::string clone = "(Clone)";
    std::string base = pieceName;
    for (size_t at = base.find(clone); at != std::string::npos; at = base.find(clone, at)) base.erase(at, clone.size());
    return base + "_shadow" + clone;
}

void Draggable::awake() {
    DragPiece& piece = gameObject().require<DragPiece>();
    dragPiece = piece.handle();
    piece.snapSeconds = kSnapSeconds;
    piece.answerWith(handle(), &Draggable::OnPicked, &Draggable::SnapMe, &Draggable::OnDropped, &Draggable::OnTapped);
}

void Draggable::start() {
    // The controller draws tweenType in its start, before it makes any piece, so this game's value
    // is already set.
    dragPiece->enter(Controller::tweenType);
    sprite = gameObject().require<engine::SpriteRenderer>().handle<engine::SpriteRenderer>();
    std::string shadowName = shadowNameFor(gameObject().name());
    target = engine::find(shadowName);
    dragPiece->target = target;
    mainAudio = gameObject().require<engine::AudioSource>().handle<engine::AudioSource>();
    // Stops a piece without a shadow before target is read through on the next line.
    if (!target) throw engine::EngineError("piece " + gameObject().name() + " finds no shadow named " + shadowName);
    targetAudio = target->require<engine::AudioSource>().handle<engine::AudioSource>();
}

void Draggable::OnPicked() {
    mainAudio->play();
    sprite->sortingOrder = kOrderHeld;
    // The lift shows in the frame that read the press.
    engine::TweenOptions lift = over(kPressSeconds, engine::Ease::Spring);
    lift.firstStepNow = true;
    engine::tween::scaleTo(object(), {scaleTo, scaleTo, scaleTo}, lift);
}

void Draggable::SnapMe(engine::ObjectHandle spot) {
    // Physics queries no longer find a piece whose collider is off. A second snap of the same
    // piece would take another one off Controller::objCount.
    gameObject().require<engine::CircleCollider2D>().setEnabled(false);
    sprite->sortingOrder = kOrderDown;
    // The controller's handler runs inside this call, but what it does on a win is delayed by at
    // least 0.5 s, so the voice and the sparkles below still come first.
    onSnapped(object());
    targetAudio->play();
    engine::instantiate(sparkles, spot->position());
    // Only the renderer is switched off: the shadow's object stays active because its audio source
    // has just begun to speak the number.
    spot->require<engine::SpriteRenderer>().setEnabled(false);
}

void Draggable::OnDropped() {
    if (wrongSnapClips.empty()) throw engine::EngineError("piece " + gameObject().name() + " has no wrong-drop sounds");
    mainAudio->playOneShot(wrongSnapClips[static_cast<size_t>(engine::random::range(0, static_cast<int>(wrongSnapClips.size())))]);
    // After the wrong-drop sound the piece is treated as after a tap, returning to its resting
    // scale and drawing order.
    OnTapped();
}

void Draggable::OnTapped() {
    // A tap only asked the piece its number, which it said at the press: it goes back with no
    // wrong-drop sound.
    engine::tween::scaleTo(object(), {scaleFrom, scaleFrom, scaleFrom}, over(drag_piece::kFlyBackSeconds, engine::Ease::Spring));
    sprite->sortingOrder = kOrderDown;
}

}  // namespace game

// SPDX-License-Identifier: MIT
#include "game/presentation/drag_piece.h"

#include <algorithm>
#include <vector>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/object.h"
#include "game/presentation/main_camera.h"

namespace game {

namespace drag_piece {

engine::TweenOptions over(double seconds, engine::Ease ease) {
    engine::TweenOptions o;
    o.duration = seconds;
    o.ease = ease;
    return o;
}

}  // namespace drag_piece

namespace {

using drag_piece::over;

// Moves a draggable piece through its stages: the intro flight, following the pointer, the snap
// test and the spring home. The intro looks its variant up in a table of start offsets, times and
// easings, and the other functions convert between screen and world through the main camera.
// Nothing is remembered between calls, so the caller keeps the piece's home and drag state.
struct Intro {
    engine::Vec3 offset;
    double moveSeconds;
    engine::Ease moveEase;
    double turnSeconds;  // 0: no turn
    engine::Ease turnEase;
};

// By variant, 1 to 8.
constexpr Intro kIntros[] = {
    {{0, 10, 0}, 0.5, engine::Ease::ExpoOut, 0.5, engine::Ease::ExpoOut},
    {{0, 10, 0}, 1.0, engine::Ease::ElasticOut, 0, engine::Ease::ExpoOut},
    {{0, 10, 0}, 1.0, engine::Ease::ElasticOut, 1.0, engine::Ease::ElasticInOut},
    {{0, 10, 0}, 1.0, engine::Ease::ElasticOut, 1.0, engine::Ease::ElasticOut},
    {{-5, 0, 0}, 0.5, engine::Ease::ExpoOut, 0.5, engine::Ease::ExpoOut},
    {{-5, 0, 0}, 1.0, engine::Ease::ElasticInOut, 0, engine::Ease::ExpoOut},
    {{-5, 0, 0}, 1.0, engine::Ease::ElasticOut, 1.0, engine::Ease::ElasticInOut},
    {{-5, 0, 0}, 1.0, engine::Ease::ElasticOut, 0.5, engine::Ease::ExpoOut},
};

// The pointer's point in the world (the mouse, and the first touch), through the main camera.
engine::Vec2 pointerWorld() {
    engine::Vec2 p = engine::input::pointerPosition();
    // The depth passed is 0 and the resulting z is dropped, which suits an orthographic view,
    // where x and y do not depend on depth.
    return mainCamera().screenToWorldPoint({p.x, p.y, 0}).xy();
}

}  // namespace

void DragPiece::enter(int variant) {
    if (variant < 1 || variant > 8) return;
    const Intro& in = kIntros[variant - 1];
    engine::ObjectHandle piece = object();
    engine::tween::moveFrom(piece, piece->position() + in.offset, over(in.moveSeconds, in.moveEase));
    if (in.turnSeconds > 0) engine::tween::rotateFrom(piece, {0, 0, 90}, over(in.turnSeconds, in.turnEase));
}

void DragPiece::awake() {
    engine::Platform p = engine::input::platform();
    isTouchDevice = p == engine::Platform::Android || p == engine::Platform::IOS;
    initialPosition = gameObject().position();
}

void DragPiece::onMouseDown() {
    if (snapped) return;
    drag = true;
    pressedAt = pointerWorld();
    farthest = 0;
    onPicked();
}

void DragPiece::update() {
    if (!drag) return;
    DragMe();
    measureReach();
    // The snap comes while the finger is still down; the release then finds nothing to do.
    if (TestCollision()) {
        drag = false;
        SnapMe();
    }
}

void DragPiece::onMouseUp() {
    if (!drag) return;
    drag = false;
    // Judged where the pointer was let go: a quick flick's last move can come in the same
    // frame as its release, before update would have followed it.
    DragMe();
    if (TestCollision()) {
        SnapMe();
        return;
    }
    // A finger that went away and came back did make a drop.
    measureReach();
    engine::tween::moveTo(object(), initialPosition, over(drag_piece::kFlyBackSeconds, engine::Ease::Spring));
    if (farthest < drag_piece::kFingerWidth) onTapped();
    else onDropped();
}

void DragPiece::DragMe() {
    engine::GameObject& piece = gameObject();
    engine::Camera& cam = mainCamera();
    float depth = cam.worldToScreenPoint(piece.position()).z;
    engine::Vec2 p;
    if (isTouchDevice) {
        const std::vector<engine::Touch>& touches = engine::input::touches();
        // With no finger down it stays where it is.
        if (touches.empty()) return;
        p = touches.front().position;
    } else {
        p = engine::input::mousePosition();
    }
    // No offset is kept from the point where the piece was grabbed.
    piece.setPosition(cam.screenToWorldPoint({p.x, p.y, depth}));
}

bool DragPiece::TestCollision() const {
    if (!target) return false;
    return engine::Vec3::distance(target->position(), gameObject().position()) < drag_piece::kSnapDistance;
}

void DragPiece::SnapMe() {
    if (snapped) return;
    snapped = true;
    engine::tween::moveTo(object(), target->position(), over(snapSeconds, engine::Ease::ExpoOut));
    onSnapped(target);
}

void DragPiece::measureReach() { farthest = std::max(farthest, (pointerWorld() - pressedAt).length()); }

}  // namespace game

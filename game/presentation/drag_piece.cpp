// SPDX-License-Identifier: MIT
#include "game/presentation/drag_piece.h"

#include <vector>

#include "engine/camera.h"
#include "engine/error.h"
#include "engine/input.h"
#include "game/presentation/main_camera.h"

namespace game::drag_piece {

namespace {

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

}  // namespace

engine::TweenOptions over(double seconds, engine::Ease ease) {
    engine::TweenOptions o;
    o.duration = seconds;
    o.ease = ease;
    return o;
}

bool isTouchPlatform() {
    engine::Platform p = engine::input::platform();
    return p == engine::Platform::Android || p == engine::Platform::IOS;
}

void playIntro(engine::ObjectHandle piece, int variant) {
    if (variant < 1 || variant > 8) return;
    // The table counts from 0: variant 5 reads entry 4, half a second from five units to the left.
    const Intro& in = kIntros[variant - 1];
    // The flight ends at the position read here, so the piece must already stand in its final
    // place.
    engine::tween::moveFrom(piece, piece->position() + in.offset, over(in.moveSeconds, in.moveEase));
    // Variants 2 and 6 have a turn time of 0 and only move.
    if (in.turnSeconds > 0) engine::tween::rotateFrom(piece, {0, 0, 90}, over(in.turnSeconds, in.turnEase));
}

void followPointer(engine::GameObject& piece, bool isTouchDevice) {
    engine::Camera& cam = mainCamera();
    // The piece's own distance from the camera is fed back into the conversion below; a different
    // depth would shift the piece nearer or farther.
    float depth = cam.worldToScreenPoint(piece.position()).z;
    engine::Vec2 p;
    if (isTouchDevice) {
        const std::vector<engine::Touch>& touches = engine::input::touches();
        if (touches.empty()) return;
        p = touches.front().position;
    } else {
        p = engine::input::mousePosition();
    }
    // No offset is kept from the point where the piece was grabbed.
    piece.setPosition(cam.screenToWorldPoint({p.x, p.y, depth}));
}

bool withinSnap(const engine::GameObject& piece, engine::ObjectHandle target) {
    if (!target) return false;
    // A piece exactly in front of its target but one unit nearer the camera is at distance 1,
    // which is not a snap.
    return engine::Vec3::distance(target->position(), piece.position()) < kSnapDistance;
}

engine::Vec2 pointerWorld() {
    engine::Vec2 p = engine::input::pointerPosition();
    // The depth passed is 0 and the resulting z is dropped, which suits an orthographic view,
    // where x and y do not depend on depth.
    return mainCamera().screenToWorldPoint({p.x, p.y, 0}).xy();
}

void flyBack(engine::ObjectHandle piece, engine::Vec3 home) {
    engine::tween::moveTo(piece, home, over(kFlyBackSeconds, engine::Ease::Spring));
}

}  // namespace game::drag_piece

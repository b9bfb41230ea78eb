// SPDX-License-Identifier: MIT
#pragma once
// What every draggable game piece shares: the intro it flies in with, following the finger,
// the snap test and the spring back home. Each piece keeps its own state (dragging, placed,
// home) and its own sounds and looks; these are the mechanics only.
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace game::drag_piece {

// Closer than this (straight-line, depth included) to its target, a piece snaps.
constexpr float kSnapDistance = 1.0f;
// A press whose pointer stays closer than this to where it landed (world units, about a
// child's fingertip on a tablet's view) is a tap on the piece, not a drop.
constexpr float kFingerWidth = 0.5f;
// A wrong drop springs back home in this time.
constexpr double kFlyBackSeconds = 0.5;

engine::TweenOptions over(double seconds, engine::Ease ease);

// Android or iOS: the piece follows the first touch, elsewhere the mouse.
bool isTouchPlatform();

// Flies the piece into where it stands by intro variant 1 to 8: from ten units above or five
// to the left, some with a quarter turn. Any other variant: no intro.
void playIntro(engine::ObjectHandle piece, int variant);

// Puts the piece's centre under the pointer, keeping its depth (and so its world z). On a
// touch device with no finger down it stays where it is.
void followPointer(engine::GameObject& piece, bool isTouchDevice);

// True when the piece is closer than kSnapDistance to the target. A missing target is never
// reached, so every drop is a wrong one.
bool withinSnap(const engine::GameObject& piece, engine::ObjectHandle target);

// The pointer's point in the world (the mouse, and the first touch), through the main camera.
engine::Vec2 pointerWorld();

// The spring back to home after a wrong drop.
void flyBack(engine::ObjectHandle piece, engine::Vec3 home);

}  // namespace game::drag_piece

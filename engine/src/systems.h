// SPDX-License-Identifier: MIT
#pragma once
// The hooks through which the frame loop drives the engine's systems. Each system keeps
// its state in a struct of its own, owned by the context and reached through
// its accessor.
#include <memory>
#include <optional>
#include <string>

#include "engine/draw.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Collider2D;
}

namespace engine::detail {

// Tweens (tween.cpp).
struct TweenSystem;
TweenSystem& tweens();
std::shared_ptr<TweenSystem> makeTweenSystem();
void stepTweens(TweenSystem& tweens, double dt);
// Whether any tween runs (or waits out its delay).
bool tweensRunning(const TweenSystem& tweens);
// A direct set of a transform property stops that property's running tween on the object.
void stopTween(TweenSystem& tweens, ObjectHandle object, TransformProperty property);

// Physics (physics.cpp).
struct PhysicsSystem;
PhysicsSystem& physics();
std::shared_ptr<PhysicsSystem> makePhysicsSystem();
void stepPhysics(PhysicsSystem& physics, double dt);
// The front-most enabled collider on an active object under a world point, or nullptr.
Collider2D* frontmostColliderAt(Vec2 world);

// UI canvas and immediate-mode GUI (ui.cpp, gui.cpp).
struct UiSystem;
UiSystem& ui();
std::shared_ptr<UiSystem> makeUiSystem();
// A press on the UI is consumed and does not reach the world. Screen points are bottom-left.
bool uiPointerDown(UiSystem& ui, Vec2 screen);
void uiPointerMove(UiSystem& ui, Vec2 screen);
void uiPointerUp(UiSystem& ui, Vec2 screen);
// Adds every active canvas's elements to list.ui, in hierarchy order.
void drawUi(UiSystem& ui, DrawList& list);
// The GUI pass: runs every component's onGui and sorts what it drew into list.gui.
void runGui(UiSystem& ui, DrawList& list);
// The centre of the active UI element of that name, in bottom-left screen pixels.
std::optional<Vec2> uiElementCenter(const std::string& name);

}  // namespace engine::detail

// SPDX-License-Identifier: MIT
#pragma once
// The hooks through which the frame loop drives the engine's systems. Each system keeps
// its state in a struct of its own (tween_system.h, ui_system.h), owned by the context and
// reached through its accessor.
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
void stepTweens(double dt);
// Whether any tween runs (or waits out its delay).
bool tweensRunning();
// A direct set of a transform property stops that property's running tween on the object.
void stopTween(ObjectHandle object, TransformProperty property);

// UI canvas and immediate-mode GUI (ui.cpp, gui.cpp).
struct UiSystem;
UiSystem& ui();
// A press on the UI is consumed and does not reach the world. Screen points are bottom-left.
bool uiPointerDown(Vec2 screen);
void uiPointerMove(Vec2 screen);
void uiPointerUp(Vec2 screen);
// Adds every active canvas's elements to list.ui, in hierarchy order.
void drawUi(DrawList& list);
// The GUI pass: runs every component's onGui and sorts what it drew into list.gui.
void runGui(DrawList& list);
// The centre of the active UI element of that name, in bottom-left screen pixels.
std::optional<Vec2> uiElementCenter(const std::string& name);

}  // namespace engine::detail

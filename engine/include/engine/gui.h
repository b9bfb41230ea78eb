// SPDX-License-Identifier: MIT
#pragma once
// The immediate-mode GUI: what components draw from onGui, over the world and the UI.
//
// Each frame the engine calls onGui of every active, enabled component, in creation order.
// The colour starts white at each pass; the depth starts at 0 for each onGui call. Items
// with a lower depth end on top; equal depths keep their call order. Rects are screen
// pixels with the origin at the top-left.
//
// These calls are only valid inside onGui; elsewhere they throw an EngineError.
#include "engine/math.h"
#include "engine/sprite.h"

namespace engine::gui {

Color color();
void setColor(Color c);
int depth();
void setDepth(int depth);

// The whole screen: (0, 0) and the screen's size in pixels.
Rect screenRect();

// The sprite stretched over the rect, tinted by the current colour.
void drawTexture(Rect rect, const Sprite& sprite);
// A filled rect of a colour, multiplied by the current colour.
void drawRect(Rect rect, Color c);

}  // namespace engine::gui

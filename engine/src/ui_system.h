// SPDX-License-Identifier: MIT
#pragma once
// The UI system's per-run state, shared by the canvas (ui.cpp) and the GUI pass (gui.cpp).
#include <vector>

#include "engine/draw.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {
class Button;
class UiElement;
}

namespace engine::detail {

struct GuiItem {
    int depth = 0;
    DrawItem item;
};

struct UiSystem {
    // The press the UI took: the button it belongs to (if any) and the element under it.
    Handle<Button> pressedButton;
    Handle<UiElement> pressedElement;

    // The GUI pass: open only while runGui calls onGui.
    bool inGui = false;
    Color guiColor = Color::white();
    int guiDepth = 0;
    std::vector<GuiItem> guiItems;
};

}  // namespace engine::detail

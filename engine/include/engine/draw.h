// SPDX-License-Identifier: MIT
#pragma once
// What a frame draws, handed to the backend. Coordinates here are screen pixels with the
// origin at the top-left (the backend's convention); the engine converts.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class DrawKind { Sprite, Rect, Text };
enum class TextAlign { Left, Center, Right };

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    uint32_t texture = 0;   // Sprite
    Rect source;            // Sprite: pixels within the texture
    Rect dest;              // destination rectangle before rotation
    Vec2 pivot{0.5f, 0.5f}; // rotation centre within dest, 0..1 from the top-left
    float rotation = 0;     // degrees, clockwise on screen
    bool flipX = false;
    Color color = Color::white();
    std::string text;       // Text
    float fontSize = 0;     // Text: pixel height
    TextAlign align = TextAlign::Center;
    // Ordering within a layer: lower first.
    int order = 0;
    float depth = 0;        // world: farther (larger z) first; gui: larger depth first
    uint64_t sequence = 0;  // tie-break: creation order
};

struct DrawList {
    int width = 0, height = 0;
    Color clear{0, 0, 0, 1};
    std::vector<DrawItem> world;  // sorted by order, then depth
    std::vector<DrawItem> ui;     // in hierarchy order
    std::vector<DrawItem> gui;    // in call order after sorting by depth
    void clearAll() { world.clear(); ui.clear(); gui.clear(); }
};

// Handed to Component::draw: where to put items, and the camera mapping.
struct DrawContext {
    DrawList& list;
    // World to top-left screen pixels; the number of pixels in one world unit.
    Vec2 (*worldToPixels)(const void* cam, Vec3 world) = nullptr;
    const void* camera = nullptr;
    float pixelsPerWorldUnit = 0;
    uint64_t sequence = 0;
    Vec2 toPixels(Vec3 world) const { return worldToPixels(camera, world); }
};

}  // namespace engine

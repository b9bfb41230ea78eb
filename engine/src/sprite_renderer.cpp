// SPDX-License-Identifier: MIT
// Sprite renderers: the world layer's drawing.
#include <cmath>

#include "resources.h"
#include "engine/draw.h"
#include "engine/object.h"
#include "engine/sprite.h"

namespace engine {

namespace {
// An edge a hair off a whole pixel is on it: a background scaled to cover the view lands a
// float's rounding short of the view's edge, and drawn a pixel smaller it would have to be
// stretched (on the software renderer, through a copy of the whole view).
float onWholePixel(float v) {
    const float whole = std::round(v);
    return std::fabs(v - whole) < 0.01f ? whole : v;
}
}  // namespace

Rect SpriteRenderer::bounds() const {
    if (!sprite) return {};
    const SpriteData& d = sprite.data();
    Vec3 p = gameObject().position();
    Vec3 s = gameObject().lossyScale();
    float w = d.region.w / d.pixelsPerUnit * std::fabs(s.x);
    float h = d.region.h / d.pixelsPerUnit * std::fabs(s.y);
    // The pivot sits at the object's position.
    return {p.x - w * d.pivot.x, p.y - h * d.pivot.y, w, h};
}

void SpriteRenderer::draw(DrawContext& dc) const {
    if (!sprite || color.a <= 0) return;
    const SpriteData& d = sprite.data();
    const GameObject& o = gameObject();
    Vec3 p = o.position();
    Vec3 s = o.lossyScale();
    float w = d.region.w / d.pixelsPerUnit * s.x * dc.pixelsPerWorldUnit;
    float h = d.region.h / d.pixelsPerUnit * s.y * dc.pixelsPerWorldUnit;
    Vec2 at = dc.toPixels(p);  // the pivot's screen pixel (top-left origin)
    DrawItem item;
    item.kind = DrawKind::Sprite;
    item.texture = detail::textureOf(d);
    item.source = d.region;
    item.flipX = flipX != (w < 0);
    w = std::fabs(w);
    h = std::fabs(h);
    // Pivot measured from the top-left for the backend.
    item.pivot = {d.pivot.x, 1 - d.pivot.y};
    const float x0 = onWholePixel(at.x - w * item.pivot.x), y0 = onWholePixel(at.y - h * item.pivot.y);
    const float x1 = onWholePixel(at.x - w * item.pivot.x + w), y1 = onWholePixel(at.y - h * item.pivot.y + h);
    item.dest = {x0, y0, x1 - x0, y1 - y0};
    item.rotation = -o.eulerAngles().z;  // counter-clockwise in the world is clockwise on screen
    item.color = color;
    item.order = sortingOrder;
    item.depth = p.z;
    item.sequence = dc.sequence;
    dc.list.world.push_back(item);
}

}  // namespace engine

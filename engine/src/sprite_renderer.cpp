// SPDX-License-Identifier: MIT
// Sprite renderers: the world layer's drawing.
#include <cmath>

#include "resources.h"
#include "engine/draw.h"
#include "engine/object.h"
#include "engine/sprite.h"

namespace engine {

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
    item.dest = {at.x - w * item.pivot.x, at.y - h * item.pivot.y, w, h};
    item.rotation = -o.eulerAngles().z;  // counter-clockwise in the world is clockwise on screen
    item.color = color;
    item.order = sortingOrder;
    item.depth = p.z;
    item.sequence = dc.sequence;
    dc.list.world.push_back(item);
}

}  // namespace engine

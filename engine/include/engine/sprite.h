// SPDX-License-Identifier: MIT
#pragma once
// Sprites and sprite renderers.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

struct SpriteData {
    std::string name;
    uint32_t texture = 0;
    Rect region;             // pixels within the texture
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};  // 0..1 within the region, from the bottom-left
};

// A shared, immutable sprite; empty when default-constructed.
class Sprite {
public:
    Sprite() = default;
    explicit Sprite(std::shared_ptr<const SpriteData> d) : data_(std::move(d)) {}
    // Loads (once) the sprite at a resource path such as "ui/button" (under the sprite folder, without the extension).
    static Sprite load(const std::string& path, float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f});

    explicit operator bool() const { return static_cast<bool>(data_); }
    bool operator==(const Sprite& o) const { return data_ == o.data_; }
    const std::string& name() const;
    const SpriteData& data() const;
    // Size in world units at scale 1.
    Vec2 size() const;

private:
    std::shared_ptr<const SpriteData> data_;
};

// Frees, at the end of this frame, the pictures that no sprite holds any more (those of
// objects destroyed this frame) instead of at the next scene switch: for a screen shown for a
// moment over a scene, such as an ad's card, whose pictures should go when it does.
void unloadUnusedSprites();

class SpriteRenderer : public Behaviour<SpriteRenderer> {
public:
    Sprite sprite;
    Color color = Color::white();
    int sortingOrder = 0;
    bool flipX = false;

    // World-space axis-aligned bounds of the drawn sprite (centre and size).
    Rect bounds() const;
    void draw(DrawContext& dc) const override;
};

}  // namespace engine

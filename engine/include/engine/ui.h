// SPDX-License-Identifier: MIT
#pragma once
// The UI: a screen-space canvas and the elements laid out on it.
//
// A Canvas sits on a root object. UI elements are components on its descendants; each is
// laid out like a rect transform, within the rect of the nearest ancestor that carries an
// element (the canvas itself at the top), in reference pixels. The canvas scales reference
// pixels to screen pixels by the geometric blend of the width and height ratios.
//
// The object's own local scale scales its element (and everything under it) about the
// element's pivot, so a scale tween grows or shrinks a UI element in place. Position and
// rotation of UI objects are not used: anchoredPosition places an element.
//
// Drawing follows the hierarchy (parents before children, siblings in order); the last
// element drawn under a press is the one that takes it.
#include <functional>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/draw.h"
#include "engine/math.h"
#include "engine/sprite.h"

namespace engine {

namespace detail {
// Reports each label whose text changed since the last frame as a "text" event.
void traceTextChanges();
bool uiPointerDown(Vec2 screenPoint);
}  // namespace detail

class Canvas : public Behaviour<Canvas> {
public:
    Vec2 referenceResolution{1280, 800};
    // 0 follows the width ratio, 1 the height ratio; between them a geometric blend.
    float matchWidthOrHeight = 0.5f;
    // Canvases draw in this order (then creation order); a higher one is in front.
    int sortingOrder = 0;

    // Screen pixels per reference pixel at the current screen size.
    float scaleFactor() const;
    // The canvas's own rect in reference pixels: the screen divided by the scale factor.
    Vec2 size() const;
};

class UiElement;

// What an element is given to draw itself: its rect, and where the items go.
struct UiDrawContext {
    DrawList& list;
    Rect rect;       // the element's rect, top-left origin screen pixels
    float scale;     // screen pixels per reference pixel (canvas scale times object scale)
    Color tint;      // multiplies into everything drawn (a pressed button's tint)
    void sprite(const Sprite& s, Rect dest, Color c) const;
    void block(Rect dest, Color c) const;
    void text(const std::string& t, Rect dest, float fontSize, TextAlign align, Color c) const;
};

// Base of every UI element: the layout, the element colour and whether it takes presses.
// The first element on an object lays the object out; other elements on the same object
// (and its children) use that rect.
//
// Layout (reference pixels, y up within the parent rect):
//   anchor box  = parent rect spanned from anchorMin to anchorMax (0..1 each);
//   size        = anchor box size + sizeDelta (so with equal anchors, sizeDelta is the size);
//   the pivot point (0..1 within the element) sits at the anchor box's point at pivot,
//   moved by anchoredPosition.
class UiElement : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    // Multiplies into what the element draws, alpha included.
    Color color = Color::white();
    // Whether a press over the element is taken by the UI.
    bool raycastTarget = false;

    // One anchor point for both corners.
    void setAnchor(Vec2 a) { anchorMin = anchorMax = a; }
    // Anchors at the parent's corners with no margin: the element fills its parent.
    void stretch() { anchorMin = {0, 0}; anchorMax = {1, 1}; sizeDelta = {0, 0}; }

    // Where the element is this frame, in bottom-left screen pixels; nullopt when it is not
    // under an active canvas.
    std::optional<Rect> screenRect() const;

    virtual void drawElement(const UiDrawContext&) const {}
    // A press at a point over the element (bottom-left screen pixels, within its rect).
    virtual void onUiPress(Vec2 /*screen*/, Rect /*screenRect*/) {}
    virtual void onUiDrag(Vec2 /*screen*/, Rect /*screenRect*/) {}
};

// Base for a UI element class: its copy and its handle, as Behaviour gives them.
template <class T>
using UiBehaviour = Behaviour<T, UiElement>;

// A plain box: lays out its children and draws nothing.
class UiRect : public UiBehaviour<UiRect> {};

class Image : public UiBehaviour<Image> {
public:
    Image() { raycastTarget = true; }
    Sprite sprite;
    // Drawn in place of sprite while set.
    Sprite overrideSprite;
    // Keeps the sprite's proportions, fitted and centred within the rect.
    bool preserveAspect = false;

    // The sprite drawn: the override when set, else the sprite. Without either, the rect is
    // filled with the colour.
    const Sprite& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
    void drawElement(const UiDrawContext& dc) const override;
};

// A label, drawn vertically centred within its rect and aligned horizontally.
//
// Off any canvas, a label is drawn in the world instead (a number on a board that moves
// with it): its pivot at the object's world position, 100 reference pixels to a world unit,
// scaled by the object's scale, sorted with the sprites by sortingOrder.
class Text : public UiBehaviour<Text> {
public:
    Text() { color = Color::black(); }
    std::string text;
    float fontSize = 32;  // reference pixels
    TextAlign alignment = TextAlign::Center;
    int sortingOrder = 0;  // world labels only

    void drawElement(const UiDrawContext& dc) const override;
    void draw(DrawContext& dc) const override;

protected:
    struct Shown {
        std::string text;
        Color color;
        float fontSize;
    };
    // What is drawn: the text, its colour and size in reference pixels.
    virtual Shown shown() const { return {text, color, fontSize}; }

private:
    friend void detail::traceTextChanges();
    // The text last reported to the run's observers; a copy starts unreported.
    struct Reported {
        Reported() = default;
        Reported(const Reported&) {}
        Reported& operator=(const Reported&) { return *this; }
        std::string text;
    } reported_;
};

// A label whose text may carry <b>, <i>, <color=#rrggbb[aa]> (or a few colour names) and
// <size=N> tags. The tags are stripped; the first colour and the first size apply to the
// whole label. Other tags stay as written.
class RichText : public Behaviour<RichText, Text> {
public:
    struct Parsed {
        std::string plain;
        std::optional<Color> color;
        std::optional<float> size;
    };
    static Parsed parse(const std::string& text);

protected:
    Shown shown() const override;
};

// A horizontal bar that fills from the left to show a value between minValue and maxValue.
class Slider : public UiBehaviour<Slider> {
public:
    Slider() { raycastTarget = true; }
    float minValue = 0;
    float maxValue = 1;
    Sprite backgroundSprite;
    Color backgroundColor{0.8f, 0.8f, 0.8f, 1};
    Sprite fillSprite;
    Color fillColor{0.3f, 0.75f, 0.3f, 1};
    // Optional knob at the fill's end; a square of the bar's height when knobSize is zero.
    Sprite knobSprite;
    Vec2 knobSize;
    // Whether a press or a drag on the bar sets the value.
    bool interactable = false;
    std::function<void(float)> onValueChanged;

    float value() const;
    // Clamped to minValue..maxValue.
    void setValue(float v);
    // 0..1 across the range (0 when the range is empty).
    float normalizedValue() const;

    void drawElement(const UiDrawContext& dc) const override;
    void onUiPress(Vec2 screen, Rect rect) override;
    void onUiDrag(Vec2 screen, Rect rect) override;

private:
    float value_ = 0;
};

// A tap target. Its picture and its area are the UI element on its own object (usually an
// Image); a press on that element, or on an element under it that takes presses, is the
// button's. onClick runs on the release when the pointer is still over the same button.
class Button : public Behaviour<Button> {
public:
    std::function<void()> onClick;
    // Runs as a press lands on it, before any release: work the click may need can start
    // here (decoding the scene it opens).
    std::function<void()> onPress;
    bool interactable = true;
    // Multiplies the button's picture while it is held.
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};

    // Held down by the pointer right now.
    bool pressed() const;
    // Presses it has taken, each counted as it lands: a quick tap whose press and release
    // are read in the same frame counts too, though pressed() never sees it held.
    int presses() const { return presses_; }
    // Took a press in this frame, held still or already let go.
    bool pressedThisFrame() const;

private:
    friend bool detail::uiPointerDown(Vec2);
    int presses_ = 0;
    long long pressFrame_ = -1;
};

// The centre of the active UI element of that name, in screen pixels from the bottom-left,
// or nothing. For drivers from outside the game (the browser page's test hook).
std::optional<Vec2> uiElementCentre(const std::string& name);

}  // namespace engine

// SPDX-License-Identifier: MIT
// The UI canvas: layout, drawing and presses of the elements under each active canvas.
//
// Layout works in a canvas space of reference pixels with the origin at the bottom-left.
// Each object under a canvas gets a Node: its rect in its own space, and the map from that
// space to bottom-left screen pixels (an offset and a per-axis scale). An object's local
// scale scales its space about its pivot, so children scale with their parent.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "resources.h"
#include "object_store.h"
#include "run_state.h"
#include "systems.h"
#include "engine/app.h"
#include "engine/camera.h"
#include "engine/ui.h"
#include "lifecycle.h"
#include "ui_system.h"

namespace engine {

namespace {

// Works out every element's place afresh on each walk, from the canvas down. Canvases are visited
// in sorting order, parents before children, so drawing appends back to front and the last element
// that contains a point is the frontmost. A press stores the element and its button in UiSystem;
// moves then go to that element, and the release clears both and clicks only if it lands on the
// same button. Text that has no canvas above it is drawn into the world list instead.
struct Node {
    Rect rect;        // in the node's own space
    Vec2 offset;      // screen = offset + local * scale
    Vec2 scale{1, 1};
};

Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// Bottom-left screen pixels of a node's rect, with a positive size whatever the scale's sign.
Rect screenOf(const Node& n) {
    // A negative scale swaps the corners: x from 0 to 50 with offset 100 and scale -1 maps to 100
    // and 50, so the result starts at 50 and is 50 wide.
    Vec2 a = n.offset + mul({n.rect.x, n.rect.y}, n.scale);
    Vec2 b = n.offset + mul({n.rect.x + n.rect.w, n.rect.y + n.rect.h}, n.scale);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// Turns the y axis over for the draw list: on a screen 600 high, a rect at y 100 and 50 high gets
// its top edge at 450.
Rect toTopLeft(Rect r) { return {r.x, static_cast<float>(screen::height()) - (r.y + r.h), r.w, r.h}; }

UiElement* layoutElement(const GameObject& o) {
    // The first element in component order sets the layout, even when it is disabled; other
    // elements on the object share its node.
    for (auto& c : o.components())
        if (auto* e = dynamic_cast<UiElement*>(c.get())) return e;
    return nullptr;
}

// An object without an element fills its parent's rect.
Node childNode(const Node& parent, const GameObject& o) {
    const Rect& pr = parent.rect;
    Node n;
    Vec2 pivotPoint;
    if (const UiElement* e = layoutElement(o)) {
        // Anchors are fractions of the parent's rect, and sizeDelta is added to the span between
        // them. In a parent 200 wide, both anchors at 0.5, sizeDelta 80, pivot 0.5 and position 10
        // put the pivot at 110 and the rect from 70 to 150. With anchors 0 and 1, a sizeDelta of
        // -20 gives a width of 180.
        Vec2 amin{pr.x + pr.w * e->anchorMin.x, pr.y + pr.h * e->anchorMin.y};
        Vec2 amax{pr.x + pr.w * e->anchorMax.x, pr.y + pr.h * e->anchorMax.y};
        Vec2 size = amax - amin + e->sizeDelta;
        pivotPoint = amin + mul(amax - amin, e->pivot) + e->anchoredPosition;
        n.rect = {pivotPoint.x - size.x * e->pivot.x, pivotPoint.y - size.y * e->pivot.y, size.x, size.y};
    } else {
        n.rect = pr;
        pivotPoint = pr.center();
    }
    Vec2 s = o.localScale().xy();
    n.scale = mul(parent.scale, s);
    // Chosen so that the pivot stays put on screen whatever the scale. With pivot 110, own scale 2
    // and an unscaled parent at offset 0, the offset is -110, and 110 maps to -110 + 220 = 110.
    n.offset = parent.offset + mul(mul(pivotPoint, Vec2{1 - s.x, 1 - s.y}), parent.scale);
    return n;
}

Node canvasNode(const Canvas& canvas) {
    float f = canvas.scaleFactor();
    Vec2 size = canvas.size();
    // The canvas object's own position and scale play no part: size times factor covers the whole
    // screen.
    return {{0, 0, size.x, size.y}, {0, 0}, {f, f}};
}

const Canvas* canvasOf(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent().get())
        if (const auto* c = p->getComponent<Canvas>()) return c;
    return nullptr;
}

// Root canvases that are active, in drawing order.
std::vector<Canvas*> activeCanvases() {
    std::vector<Canvas*> out;
    for (const Handle<Canvas>& h : detail::world().kinds.canvases) {
        Canvas* c = h.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        const GameObject* parent = c->gameObject().parent().get();
        if (parent && canvasOf(*parent)) continue;  // a nested canvas is only a box
        out.push_back(c);
    }
    // Stable, so canvases with equal sortingOrder keep the order of the list they came from.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

// Visits every element under the active canvases, in drawing order, with its node.
template <class F>
void walkChildren(const GameObject& o, const Node& node, F& visit) {
    // Walks a copy, because a visitor can run component code that changes the children; a handle
    // whose object has gone reads as empty and is skipped. An inactive child takes its whole
    // subtree out of the walk.
    for (const ObjectHandle& h : std::vector<ObjectHandle>(o.children())) {
        GameObject* child = h.get();
        if (!child || !child->activeSelf()) continue;
        Node n = childNode(node, *child);
        for (auto& c : child->components())
            if (auto* e = dynamic_cast<UiElement*>(c.get()); e && e->enabled()) visit(*e, n);
        walkChildren(*child, n, visit);
    }
}

template <class F>
void walkUi(F&& visit) {
    for (Canvas* canvas : activeCanvases()) walkChildren(canvas->gameObject(), canvasNode(*canvas), visit);
}

// The node of an object under an active canvas, found by climbing to the outermost canvas
// (a nested one is only a box, as in walkUi).
std::optional<Node> nodeOf(const GameObject& o) {
    if (!o.activeInHierarchy()) return std::nullopt;
    std::vector<const GameObject*> path;  // from the object up to the root
    const Canvas* canvas = nullptr;
    size_t below = 0;  // objects on the path below the canvas
    for (const GameObject* p = &o; p; p = p->parent().get()) {
        if (const auto* c = p->getComponent<Canvas>()) {
            // Overwritten at each canvas met on the way up, so the outermost one remains.
            canvas = c;
            // Counted before the push, so the canvas's own object is left out: for an element in a
            // panel on a canvas, below is 2.
            below = path.size();
        }
        path.push_back(p);
    }
    // With below at 0 the object is the outermost canvas itself, which has no node as an element.
    if (!canvas || below == 0 || !canvas->isActiveAndEnabled()) return std::nullopt;
    Node n = canvasNode(*canvas);
    // From the object just under the canvas down to the one asked for, since each node needs its
    // parent's.
    for (size_t i = below; i-- > 0;) n = childNode(n, *path[i]);
    return n;
}

Button* buttonFor(const UiElement& e) {
    for (GameObject* o = &e.gameObject(); o; o = o->parent().get()) {
        // The search ends at a canvas, so a button on or above the canvas object does not take
        // presses from the elements below.
        if (o->getComponent<Canvas>()) return nullptr;
        // A disabled button is passed over for one further up. One that is merely not interactable
        // is returned, so it still shields the buttons above it; callers test interactable
        // themselves.
        if (auto* b = o->getComponent<Button>(); b && b->isActiveAndEnabled()) return b;
    }
    return nullptr;
}

struct Hit {
    UiElement* element = nullptr;
    Rect rect;
};

Hit frontmostAt(Vec2 screenPoint) {
    Hit hit;
    walkUi([&](UiElement& e, const Node& n) {
        // Such an element lets the press through to whatever lies behind it.
        if (!e.raycastTarget) return;
        Rect r = screenOf(n);
        // No early exit: later elements are drawn on top, so each match replaces the one before.
        if (r.contains(screenPoint)) hit = {&e, r};
    });
    return hit;
}

void drawSpriteItem(DrawList& list, const Sprite& s, Rect dest, Color c) {
    const SpriteData& d = s.data();
    DrawItem item;
    item.kind = DrawKind::Sprite;
    item.texture = detail::textureOf(d);
    item.source = d.region;
    item.dest = dest;
    item.color = c;
    // Read before the push, so it equals the item's index in list.ui.
    item.sequence = list.ui.size();
    list.ui.push_back(item);
}

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Parses a colour value of a rich-text tag: #rgb, #rrggbb, #rrggbbaa or a colour name.
std::optional<Color> parseColor(std::string v) {
    // Strips one pair of matching quotes; the size test keeps a lone quote from counting as both.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        std::string hex = v.substr(1);
        // Each digit is doubled, so #f80 reads as ff8800.
        if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Checked up front because strtol does not fail on a bad digit: it stops there and returns
        // what it has.
        if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
        auto byte = [&](size_t i) { return static_cast<float>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16)) / 255.0f; };
        return Color{byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 1.0f};
    }
    static const struct { const char* name; Color c; } names[] = {
        {"black", {0, 0, 0, 1}},       {"white", {1, 1, 1, 1}},     {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},    {"blue", {0, 0, 1, 1}},      {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}},  {"purple", {0.5f, 0, 0.5f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},    {"magenta", {1, 0, 1, 1}},
    };
    for (const auto& n : names)
        if (v == n.name) return n.c;
    return std::nullopt;
}

}  // namespace

// ---- Canvas ----

float Canvas::scaleFactor() const {
    // A factor of 1 avoids a division by zero here, and in size(), which divides by the result.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // In double, so that equal ratios give back the ratio exactly.
    double wr = screen::width() / static_cast<double>(referenceResolution.x);
    double hr = screen::height() / static_cast<double>(referenceResolution.y);
    if (wr <= 0 || hr <= 0) return 1;
    double m = std::clamp(static_cast<double>(matchWidthOrHeight), 0.0, 1.0);
    // A weighted geometric mean of the two ratios. With a width ratio of 2 and a height ratio of
    // 1, match 0 gives 2, match 1 gives 1 and match 0.5 gives about 1.41.
    return static_cast<float>(std::pow(wr, 1 - m) * std::pow(hr, m));
}

Vec2 Canvas::size() const {
    float f = scaleFactor();
    // On a 1600 by 600 screen with factor 2 the canvas measures 800 by 300, so layout can see a
    // height other than the reference one.
    return {static_cast<float>(screen::width()) / f, static_cast<float>(screen::height()) / f};
}

// ---- drawing helpers ----

void UiDrawContext::sprite(const Sprite& s, Rect dest, Color c) const {
    drawSpriteItem(list, s, dest, times(c, tint));
}

void UiDrawContext::block(Rect dest, Color c) const {
    DrawItem item;
    item.kind = DrawKind::Rect;
    item.dest = dest;
    item.color = times(c, tint);
    item.sequence = list.ui.size();
    list.ui.push_back(item);
}

void UiDrawContext::text(const std::string& t, Rect dest, float fontSize, TextAlign align, Color c) const {
    DrawItem item;
    item.kind = DrawKind::Text;
    item.dest = dest;
    item.text = t;
    item.fontSize = fontSize;
    item.align = align;
    item.color = times(c, tint);
    item.sequence = list.ui.size();
    list.ui.push_back(item);
}

// ---- elements ----

std::optional<Rect> UiElement::screenRect() const {
    std::optional<Node> n = nodeOf(gameObject());
    if (!n) return std::nullopt;
    return screenOf(*n);
}

void Image::drawElement(const UiDrawContext& dc) const {
    const Sprite& s = activeSprite();
    if (!s) {
        // Without a sprite the image is a plain block of its colour.
        dc.block(dc.rect, color);
        return;
    }
    Rect dest = dc.rect;
    if (preserveAspect) {
        const Rect& region = s.data().region;
        if (region.w > 0 && region.h > 0 && dest.w > 0 && dest.h > 0) {
            // The smaller ratio fits both sides: a 100 by 50 region in a 200 by 200 rect gets k =
            // 2 and is drawn 200 by 100, centred, with 50 pixels free above and below.
            float k = std::min(dest.w / region.w, dest.h / region.h);
            Vec2 c = dest.center();
            dest = {c.x - region.w * k / 2, c.y - region.h * k / 2, region.w * k, region.h * k};
        }
    }
    dc.sprite(s, dest, color);
}

void Text::drawElement(const UiDrawContext& dc) const {
    Shown s = shown();
    if (s.text.empty()) return;
    dc.text(s.text, dc.rect, s.fontSize * dc.scale, alignment, s.color);
}

void Text::draw(DrawContext& dc) const {
    if (canvasOf(gameObject())) return;  // drawn by the canvas
    Shown s = shown();
    if (s.text.empty()) return;
    const GameObject& o = gameObject();
    Vec3 p = o.position();
    Vec3 sc = o.lossyScale();
    // 100 reference pixels make one world unit: at 50 screen pixels per unit k is 0.5, and a
    // sizeDelta of 200 is drawn 100 wide at scale 1.
    float k = dc.pixelsPerWorldUnit / 100;  // screen pixels per reference pixel
    float w = std::fabs(sizeDelta.x * sc.x * k), h = std::fabs(sizeDelta.y * sc.y * k);
    Vec2 at = dc.toPixels(p);
    DrawItem item;
    item.kind = DrawKind::Text;
    // The pivot's y counts from the bottom but dest starts at the top, hence 1 - pivot.y.
    item.dest = {at.x - w * pivot.x, at.y - h * (1 - pivot.y), w, h};
    item.text = s.text;
    item.fontSize = s.fontSize * k * std::fabs(sc.y);
    item.align = alignment;
    item.color = s.color;
    item.order = sortingOrder;
    item.depth = p.z;
    item.sequence = dc.sequence;
    dc.list.world.push_back(item);
}

RichText::Parsed RichText::parse(const std::string& text) {
    Parsed out;
    size_t i = 0;
    while (i < text.size()) {
        // A '<' with no '>' after it is ordinary text.
        size_t close = text[i] == '<' ? text.find('>', i) : std::string::npos;
        if (close == std::string::npos) {
            out.plain += text[i++];
            continue;
        }
        std::string tag = text.substr(i + 1, close - i - 1);
        // These tags are dropped from the text and change nothing else; a closing tag does not end
        // a colour or size.
        bool known = tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/color" || tag == "/size";
        if (tag.rfind("color=", 0) == 0) {
            std::optional<Color> c = parseColor(tag.substr(6));
            known = c.has_value();
            // One colour serves the whole text, and the first valid tag sets it; sizes work the
            // same way below.
            if (c && !out.color) out.color = c;
        } else if (tag.rfind("size=", 0) == 0) {
            std::string v = tag.substr(5);
            char* end = nullptr;
            float size = std::strtof(v.c_str(), &end);
            // The whole value has to be a number above zero: "12px" fails, and its tag stays
            // visible as text.
            known = !v.empty() && end && *end == '\0' && size > 0;
            if (known && !out.size) out.size = size;
        }
        if (!known) {
            // Only the '<' is copied and the scan goes on right after it, so a known tag further
            // in is still found: "<a<b>" comes out as "<a".
            out.plain += text[i++];
            continue;
        }
        i = close + 1;
    }
    return out;
}

// A colour tag gives the colour; the element's alpha still applies, so a fade works.
RichText::Shown RichText::shown() const {
    Parsed p = parse(text);
    Color c = color;
    if (p.color) c = {p.color->r, p.color->g, p.color->b, p.color->a * color.a};
    return {p.plain, c, p.size.value_or(fontSize)};
}

float Slider::value() const {
    // A reversed range collapses to minValue, as std::clamp needs its bounds in order.
    if (maxValue < minValue) return minValue;
    return std::clamp(value_, minValue, maxValue);
}

void Slider::setValue(float v) {
    float before = value();
    value_ = maxValue < minValue ? minValue : std::clamp(v, minValue, maxValue);
    // Compares clamped values, so dragging on past an end does not call back again. The new value
    // is stored first, so the callback can read it.
    if (value() != before && onValueChanged) onValueChanged(value());
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero; it shows as an empty slider.
    if (maxValue <= minValue) return 0;
    return (value() - minValue) / (maxValue - minValue);
}

void Slider::drawElement(const UiDrawContext& dc) const {
    const Rect& r = dc.rect;
    auto part = [&](const Sprite& s, Rect dest, Color c) {
        if (s) dc.sprite(s, dest, times(c, color));
        else dc.block(dest, times(c, color));
    };
    part(backgroundSprite, r, backgroundColor);
    float t = normalizedValue();
    if (t > 0) part(fillSprite, {r.x, r.y, r.w * t, r.h}, fillColor);
    if (knobSprite) {
        // Without a positive knobSize the knob is a square as high as the track.
        Vec2 k = knobSize.x > 0 && knobSize.y > 0 ? knobSize * dc.scale : Vec2{r.h, r.h};
        // Centred on the end of the fill, so at either end half the knob hangs over the track.
        dc.sprite(knobSprite, {r.x + r.w * t - k.x / 2, r.y + r.h / 2 - k.y / 2, k.x, k.y}, color);
    }
}

// A press acts as a drag to that point, so the value jumps there at once.
void Slider::onUiPress(Vec2 screenPoint, Rect rect) { onUiDrag(screenPoint, rect); }

void Slider::onUiDrag(Vec2 screenPoint, Rect rect) {
    if (!interactable || rect.w <= 0) return;
    // Only x counts, and points outside stick to the nearer end. In a rect at x 100 and 200 wide,
    // a press at 150 gives t = 0.25, or 2.5 in a range of 0 to 10.
    float t = std::clamp((screenPoint.x - rect.x) / rect.w, 0.0f, 1.0f);
    setValue(minValue + (maxValue - minValue) * t);
}

bool Button::pressed() const {
    // engineRunning() is asked before the UI state is touched. The last test matters because an
    // empty pressedButton would equal an empty handle of this button.
    return detail::engineRunning() && detail::ui().pressedButton == handle<Button>() && handle().valid();
}

bool Button::pressedThisFrame() const { return pressFrame_ >= 0 && pressFrame_ == frameCount(); }

// ---- the hooks the frame loop calls ----

namespace detail {

bool uiPointerDown(Vec2 screenPoint) {
    UiSystem& ui = detail::ui();
    // Cleared first, so a press that misses the UI leaves no earlier target behind for moves and
    // the release.
    ui.pressedButton = {};
    ui.pressedElement = {};
    Hit hit = frontmostAt(screenPoint);
    if (!hit.element) return false;
    UiElement& e = *hit.element;
    ui.pressedElement = e.handle<UiElement>();
    if (Button* b = buttonFor(e); b && b->interactable) {
        // Set before onPress runs, so that the action already sees pressed() as true.
        ui.pressedButton = b->handle<Button>();
        ++b->presses_;
        b->pressFrame_ = frameCount();
        if (b->onPress) {
            // Copied: the action may remove the button, and the function with it.
            std::function<void()> action = b->onPress;
            guarded(*b, "onPress", action);
        }
    }
    guarded(e, "onUiPress", [&] { e.onUiPress(screenPoint, hit.rect); });
    return true;
}

void uiPointerMove(Vec2 screenPoint) {
    UiElement* e = ui().pressedElement.get();
    if (!e || !e->isActiveAndEnabled()) return;
    // The rect is worked out again for each move, as the element may have moved since the press.
    // The pointer need not be over it: a drag stays with the element it began on.
    if (std::optional<Rect> r = e->screenRect()) guarded(*e, "onUiDrag", [&] { e->onUiDrag(screenPoint, *r); });
}

void uiPointerUp(Vec2 screenPoint) {
    UiSystem& ui = detail::ui();
    // Kept aside and cleared before anything can return or run, so the click action finds no
    // button pressed.
    Handle<Button> pressed = ui.pressedButton;
    ui.pressedButton = {};
    ui.pressedElement = {};
    Button* b = pressed.get();
    if (!b || !b->isActiveAndEnabled() || !b->interactable) return;
    Hit hit = frontmostAt(screenPoint);
    // The elements may differ as long as they lead to the same button: a press on its label and a
    // release on its icon is a click.
    if (!hit.element || buttonFor(*hit.element) != b || !b->onClick) return;
    // Copied: the action may remove the button, and the function with it.
    std::function<void()> action = b->onClick;
    guarded(*b, "onClick", action);
}

void drawUi(DrawList& list) {
    walkUi([&](UiElement& e, const Node& n) {
        if (!e.isActiveAndEnabled()) return;
        Color tint = Color::white();
        // pressedThisFrame() keeps the tint for one draw when press and release fall in the same
        // frame. Only elements on the button's own object are tinted, not those on its children.
        if (const Button* b = e.gameObject().getComponent<Button>(); b && (b->pressed() || b->pressedThisFrame()))
            tint = b->pressedTint;
        UiDrawContext dc{list, toTopLeft(screenOf(n)), std::fabs(n.scale.y), tint};
        guarded(e, "drawElement", [&] { e.drawElement(dc); });
    });
}

void traceTextChanges() {
    for (const Handle<Text>& h : detail::world().kinds.labels) {
        Text* t = h.get();
        // Compares with the text last reported, so several changes between two calls give one
        // event, and a change that was undone gives none.
        if (!t || t->gameObject().isTemplate() || t->text == t->reported_.text) continue;
        t->reported_.text = t->text;
        recordEvent("text", {{"name", t->gameObject().name()}, {"text", t->text}});
    }
}

std::optional<Vec2> uiElementCenter(const std::string& name) {
    std::optional<Vec2> out;
    walkUi([&](UiElement& e, const Node& n) {
        // The first match in drawing order wins, which is the rearmost of several with that name.
        if (!out && e.isActiveAndEnabled() && e.gameObject().name() == name) out = screenOf(n).center();
    });
    return out;
}

}  // namespace detail
}  // namespace engine

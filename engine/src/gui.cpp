// SPDX-License-Identifier: MIT
// The immediate-mode GUI pass.
#include <algorithm>

#include "resources.h"
#include "engine/camera.h"
#include "engine/gui.h"
#include "lifecycle.h"
#include "object_store.h"
#include "systems.h"
#include "ui_system.h"

namespace engine {

namespace {

// The flag is set only while runGui goes over the components, so a gui call made from update
// throws.
detail::UiSystem& openPass(const char* call) {
    detail::UiSystem& ui = detail::ui();
    if (!ui.inGui) throw EngineError(std::string("gui::") + call + " is only valid inside onGui");
    return ui;
}

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Stamps the item with the depth in force now, so a later setDepth affects only items added after
// it; the sequence is its index in call order.
void add(detail::UiSystem& ui, DrawItem item) {
    item.depth = static_cast<float>(ui.guiDepth);
    item.sequence = ui.guiItems.size();
    ui.guiItems.push_back({ui.guiDepth, std::move(item)});
}

}  // namespace

namespace gui {

Color color() { return openPass("color").guiColor; }
// The tint carries over to the components that follow: runGui resets it to white once per pass,
// but sets depth back to 0 for each component.
void setColor(Color c) { openPass("setColor").guiColor = c; }
int depth() { return openPass("depth").guiDepth; }
void setDepth(int d) { openPass("setDepth").guiDepth = d; }

Rect screenRect() { return {0, 0, static_cast<float>(screen::width()), static_cast<float>(screen::height())}; }

void drawTexture(Rect rect, const Sprite& sprite) {
    detail::UiSystem& ui = openPass("drawTexture");
    const SpriteData& d = sprite.data();
    DrawItem item;
    item.kind = DrawKind::Sprite;
    item.texture = detail::textureOf(d);
    item.source = d.region;
    item.dest = rect;
    item.color = ui.guiColor;
    add(ui, std::move(item));
}

void drawRect(Rect rect, Color c) {
    detail::UiSystem& ui = openPass("drawRect");
    DrawItem item;
    item.kind = DrawKind::Rect;
    item.dest = rect;
    // Channels multiply, alpha too: an alpha of 0.5 under a tint alpha of 0.5 gives 0.25.
    item.color = times(c, ui.guiColor);
    add(ui, std::move(item));
}

}  // namespace gui

namespace detail {

void runGui(DrawList& list) {
    UiSystem& ui = detail::ui();
    const std::vector<Handle<Component>>& order = world().componentOrder;
    ui.guiItems.clear();
    ui.guiColor = Color::white();
    ui.inGui = true;
    // By index over the components that exist now: onGui may add components.
    size_t n = order.size();
    for (size_t i = 0; i < n; ++i) {
        Component* comp = order[i].get();
        if (!comp || !comp->isActiveAndEnabled()) continue;
        ui.guiDepth = 0;
        // A throwing onGui is caught and logged here, so the pass still closes below; items it
        // added before the throw stay in the list.
        guarded(*comp, "onGui", [&] { comp->onGui(); });
    }
    ui.inGui = false;
    // Greater depth goes first, and the stable sort keeps call order among equals: depths 0, 5, 0
    // come out as 5, the first 0, the second 0.
    std::stable_sort(ui.guiItems.begin(), ui.guiItems.end(),
                     [](const GuiItem& a, const GuiItem& b) { return a.depth > b.depth; });
    for (GuiItem& g : ui.guiItems) list.gui.push_back(std::move(g.item));
    ui.guiItems.clear();
}

}  // namespace detail
}  // namespace engine

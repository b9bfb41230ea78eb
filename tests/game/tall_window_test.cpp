// SPDX-License-Identifier: MIT
// A window taller than wide shows the whole landscape view across its width, with bars above
// and below: every button of the menu, the shelf and the puzzle, and every piece, group and
// board, is inside the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/headless.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/scenes/games.h"
#include "support/game_harness.h"

namespace {

using engine::ObjectHandle;
using game::testing::GameHarness;

struct Window {
    int width, height;
};
constexpr Window kTallWindows[] = {{768, 1024}, {600, 1000}};

// The buttons and the world objects each scene must show whole.
struct SceneParts {
    const char* scene;
    std::vector<std::string> buttons;
    std::vector<std::string> objects;  // every picture of each, wherever it is drawn
};

std::vector<SceneParts> scenes() {
    SceneParts menu{"MenuScene", {"gate_open", "QuitButton"}, {}};
    for (const game::GameEntry& g : game::games()) menu.buttons.push_back(g.menuButton);
    SceneParts shelf{"ShelfScene", {"HomeButton", "ReplayButton"}, {}};
    for (int i = 1; i <= 3; ++i) {
        shelf.objects.push_back("item_" + std::to_string(i));
        shelf.objects.push_back("shelf_" + std::to_string(i));
    }
    // The puzzle's pieces and shadows: whichever numbers the game drew.
    SceneParts puzzle{"MapShadows", {"HomeButton", "ReplayButton", "OrderButton"}, {}};
    for (int n = 1; n <= 10; ++n) {
        puzzle.objects.push_back(std::to_string(n) + "(Clone)");
        puzzle.objects.push_back(std::to_string(n) + "_shadow(Clone)");
    }
    return {menu, shelf, puzzle};
}

// The view's rectangle in window pixels: across the window, centred between the bars.
engine::Rect viewInWindow(const engine::HeadlessBackend& b) {
    return {0, static_cast<float>(b.windowHeight() - b.height()) / 2, static_cast<float>(b.width()),
            static_cast<float>(b.height())};
}

bool inside(const engine::Rect& inner, const engine::Rect& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}

TEST(TallWindow, KeepsTheWholeLandscapeViewWithBarsAboveAndBelow) {
    for (Window w : kTallWindows) {
        for (const SceneParts& s : scenes()) {
            SCOPED_TRACE(std::string(s.scene) + " at " + std::to_string(w.width) + "x" + std::to_string(w.height));
            game::testing::GameHarnessOptions opts;
            opts.width = w.width;
            opts.height = w.height;
            opts.firstScene = s.scene;
            GameHarness h(opts);
            ASSERT_TRUE(h.startUp());
            h.runFor(3);  // intros over, buttons faded in, the puzzle's pieces in
            const engine::HeadlessBackend& b = h.backend();
            EXPECT_EQ(b.width(), w.width) << "the view spans the window's width";
            EXPECT_GT(b.width(), b.height()) << "and keeps a landscape shape";
            EXPECT_LE(b.height(), w.height);
            const engine::Rect view = viewInWindow(b);
            const engine::Rect window{0, 0, static_cast<float>(w.width), static_cast<float>(w.height)};
            ASSERT_TRUE(inside(view, window));

            int shown = 0;
            for (const std::string& name : s.buttons) {
                ObjectHandle o = h.find(name);
                if (!o) continue;  // the puzzle shows its buttons only at the end of a game
                ++shown;
                std::optional<engine::Rect> r = o->require<engine::Image>().screenRect();
                ASSERT_TRUE(r.has_value()) << name;
                engine::Rect atWindow{r->x + view.x, r->y + view.y, r->w, r->h};
                EXPECT_TRUE(inside(*r, {0, 0, view.w, view.h}) && inside(atWindow, window))
                    << name << " at " << r->x << "," << r->y << " " << r->w << "x" << r->h;
            }
            engine::Camera& cam = *engine::Camera::main();
            const engine::Vec3 low = cam.viewportToWorldPoint({0, 0, 0}), high = cam.viewportToWorldPoint({1, 1, 0});
            const engine::Rect seen{low.x, low.y, high.x - low.x, high.y - low.y};
            for (const std::string& name : s.objects) {
                ObjectHandle o = h.find(name);
                if (!o) continue;
                ++shown;
                for (const engine::SpriteRenderer* r : o->getComponentsInChildren<engine::SpriteRenderer>()) {
                    if (!r->sprite) continue;
                    engine::Rect bounds = r->bounds();
                    EXPECT_TRUE(inside(bounds, seen, 0.01f))
                        << name << "/" << r->gameObject().name() << " at " << bounds.x << "," << bounds.y << " "
                        << bounds.w << "x" << bounds.h << " in a view from " << seen.x << "," << seen.y;
                }
            }
            EXPECT_GE(shown, 4) << "the scene's parts were found";
            EXPECT_TRUE(h.errors().empty()) << h.errors().front();
        }
    }
}

}  // namespace

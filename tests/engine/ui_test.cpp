// SPDX-License-Identifier: MIT
// The canvas and its widgets: scaling and nested layout, what presses reach (the front-most
// element, a button's click on release over itself, nothing for the world underneath),
// what is drawn, and the immediate-mode GUI's depth order.
#include "engine/ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/gui.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/testing/harness.h"
#include "engine/world.h"
#include "engine/testing/inspect.h"

namespace engine {
namespace {

Sprite fakeSprite(uint32_t texture, float w = 64, float h = 64) {
    auto d = std::make_shared<SpriteData>();
    d->name = "sprite" + std::to_string(texture);
    d->texture = texture;
    d->region = {0, 0, w, h};
    return Sprite(d);
}

ObjectHandle makeCanvas() {
    ObjectHandle c = createObject("canvas");
    c->addComponent<Canvas>();
    return c;
}

template <class T = UiRect>
T& element(ObjectHandle parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
    ObjectHandle o = createObject(name, parent);
    T& e = o->addComponent<T>();
    e.setAnchor(anchor);
    e.pivot = pivot;
    e.anchoredPosition = pos;
    e.sizeDelta = size;
    return e;
}

void expectRect(const std::optional<Rect>& got, Rect want, const std::string& what) {
    ASSERT_TRUE(got) << what;
    EXPECT_NEAR(got->x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got->y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got->w, want.w, 1e-3f) << what;
    EXPECT_NEAR(got->h, want.h, 1e-3f) << what;
}

TEST(UiLayout, NestedAnchoredElementsFollowTheCanvasScale) {
    struct Screen {
        int w, h;
        float f;  // sqrt of (w / 1280) * (h / 800)
    };
    for (Screen s : {Screen{1280, 800, 1.0f}, Screen{800, 480, std::sqrt(0.625f * 0.6f)}}) {
        testing::HarnessOptions opt;
        opt.width = s.w;
        opt.height = s.h;
        testing::Harness h(opt);
        ObjectHandle canvas = makeCanvas();
        EXPECT_NEAR(canvas->require<Canvas>().scaleFactor(), s.f, 1e-5f);
        // A panel hung 20 from the right and 10 from the top; inside it a corner box and a
        // box stretched with a margin of 10.
        auto& panel = element(canvas, "panel", {1, 1}, {1, 1}, {-20, -10}, {400, 200});
        auto& corner = element(panel.object(), "corner", {0, 0}, {0, 0}, {10, 20}, {100, 50});
        auto& fill = element(panel.object(), "fill", {0, 0}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
        fill.anchorMax = {1, 1};
        const float W = static_cast<float>(s.w), H = static_cast<float>(s.h), f = s.f;
        std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
        expectRect(panel.screenRect(), {W - 420 * f, H - 210 * f, 400 * f, 200 * f}, "panel " + at);
        expectRect(corner.screenRect(), {W - 410 * f, H - 190 * f, 100 * f, 50 * f}, "corner " + at);
        expectRect(fill.screenRect(), {W - 410 * f, H - 200 * f, 380 * f, 180 * f}, "fill " + at);

        // Half scale on the panel shrinks it about its pivot (the top-right corner), and the
        // children with it.
        panel.gameObject().setLocalScale({0.5f, 0.5f, 1});
        expectRect(panel.screenRect(), {W - 220 * f, H - 110 * f, 200 * f, 100 * f}, "scaled panel " + at);
        expectRect(corner.screenRect(), {W - 215 * f, H - 100 * f, 50 * f, 25 * f}, "scaled corner " + at);

        panel.gameObject().setActive(false);
        EXPECT_FALSE(corner.screenRect()) << at;
        EXPECT_FALSE(engine::testing::uiElementCenter("corner")) << at;
    }
}

TEST(UiDraw, ItemsFollowTheHierarchyWithTopLeftPixelsAndElementColours) {
    testing::HarnessOptions opt;
    opt.width = 640;
    opt.height = 400;  // scale 0.5
    testing::Harness h(opt);
    ObjectHandle canvas = makeCanvas();
    auto& back = element<Image>(canvas, "back", {0, 0}, {0, 0}, {0, 0}, {200, 100});
    back.sprite = fakeSprite(1);
    back.color = {1, 0, 0, 0.5f};
    auto& label = element<Text>(back.object(), "label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    label.text = "7";
    label.fontSize = 40;
    auto& icon = element<Image>(canvas, "icon", {1, 1}, {1, 1}, {0, 0}, {100, 100});
    icon.sprite = fakeSprite(2);
    auto& hidden = element<Image>(canvas, "hidden", {0, 0}, {0, 0}, {0, 0}, {10, 10});
    hidden.setEnabled(false);
    h.step();

    const std::vector<DrawItem>& ui = h.backend().lastFrame().ui;
    ASSERT_EQ(ui.size(), 3u);
    EXPECT_EQ(ui[0].kind, DrawKind::Sprite);
    EXPECT_EQ(ui[0].texture, 1u);
    EXPECT_EQ(ui[0].dest, (Rect{0, 350, 100, 50}));  // bottom-left corner, y from the top
    EXPECT_EQ(ui[0].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(ui[1].kind, DrawKind::Text);
    EXPECT_EQ(ui[1].text, "7");
    EXPECT_FLOAT_EQ(ui[1].fontSize, 20);
    EXPECT_EQ(ui[1].dest, (Rect{0, 350, 100, 50}));
    EXPECT_EQ(ui[2].dest, (Rect{590, 0, 50, 50}));

    // The override sprite wins while set; clearing it brings the sprite back.
    icon.overrideSprite = fakeSprite(3);
    h.step();
    EXPECT_EQ(h.backend().lastFrame().ui[2].texture, 3u);
    icon.overrideSprite = Sprite();
    h.step();
    EXPECT_EQ(h.backend().lastFrame().ui[2].texture, 2u);
}

TEST(UiDraw, RichTextStripsItsTags) {
    struct Case {
        const char* text;
        const char* plain;
        std::optional<Color> color;
        std::optional<float> size;
    };
    const Case cases[] = {
        {"50%", "50%", {}, {}},
        {"<b>5</b> apples", "5 apples", {}, {}},
        {"<color=#ff000080>red</color> <color=blue>x</color>", "red x", Color{1, 0, 0, 128 / 255.0f}, {}},
        {"<size=48><i>big</i></size>", "big", {}, 48.0f},
        {"1 < 2 and <foo>bar</foo>", "1 < 2 and <foo>bar</foo>", {}, {}},
        {"<color=nonsense>x</color>", "<color=nonsense>x", {}, {}},
    };
    for (const Case& c : cases) {
        RichText::Parsed p = RichText::parse(c.text);
        EXPECT_EQ(p.plain, c.plain) << c.text;
        EXPECT_EQ(p.color, c.color) << c.text;
        EXPECT_EQ(p.size, c.size) << c.text;
    }
    // Drawn: the tag's colour with the element's alpha, the tag's size.
    testing::Harness h;
    ObjectHandle canvas = makeCanvas();
    auto& rich = element<RichText>(canvas, "rich", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 80});
    rich.text = "<color=#00ff00><size=50>45%</size></color>";
    rich.color.a = 0.5f;
    h.step();
    ASSERT_EQ(h.backend().lastFrame().ui.size(), 1u);
    const DrawItem& item = h.backend().lastFrame().ui[0];
    EXPECT_EQ(item.text, "45%");
    EXPECT_EQ(item.color, (Color{0, 1, 0, 0.5f}));
    EXPECT_FLOAT_EQ(item.fontSize, 50);
}

TEST(UiSlider, ValueIsClampedAndShownByTheFill) {
    testing::Harness h;
    ObjectHandle canvas = makeCanvas();
    auto& slider = element<Slider>(canvas, "slider", {0, 0}, {0, 0}, {100, 100}, {400, 40});
    slider.minValue = 10;
    slider.maxValue = 20;
    struct Case {
        float set, value, fill;
    };
    for (Case c : {Case{15, 15, 0.5f}, Case{25, 20, 1}, Case{-3, 10, 0}, Case{12.5f, 12.5f, 0.25f}}) {
        slider.setValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.value) << c.set;
        EXPECT_FLOAT_EQ(slider.normalizedValue(), c.fill) << c.set;
        h.step();
        const std::vector<DrawItem>& ui = h.backend().lastFrame().ui;
        // Background, then the fill from the left edge (none when empty).
        ASSERT_EQ(ui.size(), c.fill > 0 ? 2u : 1u) << c.set;
        EXPECT_EQ(ui[0].dest, (Rect{100, 660, 400, 40})) << c.set;
        if (c.fill > 0) {
            EXPECT_EQ(ui[1].dest, (Rect{100, 660, 400 * c.fill, 40})) << c.set;
        }
    }
    // A narrowed range clamps the value that was set before.
    slider.setValue(18);
    slider.maxValue = 16;
    EXPECT_FLOAT_EQ(slider.value(), 16);

    // An interactable slider follows a press and a drag across its bar.
    slider.maxValue = 20;
    slider.interactable = true;
    std::vector<float> changes;
    slider.onValueChanged = [&](float v) { changes.push_back(v); };
    h.pressScreen({200, 120});
    h.moveScreen({700, 120});
    h.releaseScreen({700, 120});
    EXPECT_EQ(changes, (std::vector<float>{12.5f, 20}));
}

// Two buttons overlapping in x 150..200; "front" is drawn after "back".
class UiPressTest : public ::testing::Test {
public:
    testing::Harness h;
    std::vector<std::string> clicks;
    ObjectHandle canvas = makeCanvas();
    Image& back = button("back", {0, 0});
    Image& front = button("front", {150, 0});
    const Vec2 overlap{175, 50}, backOnly{50, 50}, nowhere{1000, 700};

    Image& button(const std::string& name, Vec2 pos) {
        auto& img = element<Image>(canvas, name, {0, 0}, {0, 0}, pos, {200, 100});
        img.gameObject().addComponent<Button>().onClick = [this, name] { clicks.push_back(name); };
        return img;
    }
    void tap(Vec2 down, Vec2 up) {
        h.pressScreen(down);
        h.releaseScreen(up);
    }
};

TEST_F(UiPressTest, FrontMostElementTakesThePressAndClicksOnReleaseOverItself) {
    struct Case {
        const char* name;
        std::function<void(UiPressTest&)> setup;
        Vec2 down, up;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"front over back", {}, overlap, overlap, {"front"}},
        {"only the back there", {}, backOnly, backOnly, {"back"}},
        {"released over the other button", {}, overlap, backOnly, {}},
        {"released off every button", {}, overlap, nowhere, {}},
        {"front object inactive", [](UiPressTest& t) { t.front.gameObject().setActive(false); }, overlap, overlap, {"back"}},
        {"front image takes no presses", [](UiPressTest& t) { t.front.raycastTarget = false; }, overlap, overlap, {"back"}},
        {"front image disabled", [](UiPressTest& t) { t.front.setEnabled(false); }, overlap, overlap, {"back"}},
        {"front button disabled", [](UiPressTest& t) { t.front.gameObject().require<Button>().setEnabled(false); }, overlap, overlap, {}},
        {"front not interactable", [](UiPressTest& t) { t.front.gameObject().require<Button>().interactable = false; }, overlap, overlap, {}},
        {"an icon on the front button is the button's",
         [](UiPressTest& t) { element<Image>(t.front.object(), "icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20}); },
         {250, 50}, {250, 50}, {"front"}},
    };
    for (const Case& c : cases) {
        clicks.clear();
        front.gameObject().setActive(true);
        front.raycastTarget = true;
        front.setEnabled(true);
        front.gameObject().require<Button>().setEnabled(true);
        front.gameObject().require<Button>().interactable = true;
        if (ObjectHandle icon = front.gameObject().child("icon")) destroyNow(icon);
        if (c.setup) c.setup(*this);
        h.step();
        tap(c.down, c.up);
        EXPECT_EQ(clicks, c.want) << c.name;
    }
}

TEST_F(UiPressTest, HeldButtonIsTintedAndAThrowingClickIsLogged) {
    back.gameObject().require<Button>().onClick = [] { throw std::runtime_error("no such scene"); };
    h.step();
    h.pressScreen(backOnly);
    EXPECT_TRUE(back.gameObject().require<Button>().pressed());
    EXPECT_EQ(h.backend().lastFrame().ui[0].color, (Color{0.78f, 0.78f, 0.78f, 1}));
    h.releaseScreen(backOnly);
    EXPECT_FALSE(back.gameObject().require<Button>().pressed());
    ASSERT_EQ(h.errors().size(), 1u);
    EXPECT_NE(h.errors()[0].find("no such scene"), std::string::npos);
    // The run goes on and the other button still works.
    ASSERT_TRUE(h.tapUi("front"));
    EXPECT_EQ(clicks, std::vector<std::string>{"front"});
}

struct Presses : Behaviour<Presses> {
    int downs = 0;
    void onMouseDown() override { ++downs; }
};

TEST_F(UiPressTest, PressOnTheUiDoesNotReachTheWorld) {
    ObjectHandle cam = createObject("camera");
    cam->setPosition({0, 0, -10});
    cam->addComponent<Camera>();
    // A collider that covers the whole view, under the UI.
    ObjectHandle world = createObject("world");
    world->addComponent<BoxCollider2D>().size = {100, 100};
    auto& presses = world->addComponent<Presses>();
    h.step();
    tap(overlap, overlap);
    tap(backOnly, backOnly);
    EXPECT_EQ(presses.downs, 0);
    EXPECT_EQ(clicks, (std::vector<std::string>{"front", "back"}));
    tap(nowhere, nowhere);
    EXPECT_EQ(presses.downs, 1);
    // A hidden canvas takes nothing.
    canvas->setActive(false);
    tap(backOnly, backOnly);
    EXPECT_EQ(presses.downs, 2);
    EXPECT_EQ(clicks.size(), 2u);
}

// Draws what it is told from onGui.
struct GuiDrawer : Behaviour<GuiDrawer> {
    std::vector<std::pair<int, float>> draws;  // depth (999: leave it as it is), x of the rect
    bool redden = false;
    Color seen;  // the GUI colour when onGui began
    void onGui() override {
        seen = gui::color();
        if (redden) gui::setColor({1, 0, 0, 1});
        for (auto [depth, x] : draws) {
            if (depth != 999) gui::setDepth(depth);
            gui::drawRect({x, 0, 1, 1}, {1, 1, 1, 0.5f});
        }
    }
};

TEST(Gui, LowerDepthEndsOnTopAndEqualDepthsKeepCallOrder) {
    testing::Harness h;
    auto& a = createObject("a")->addComponent<GuiDrawer>();
    auto& b = createObject("b")->addComponent<GuiDrawer>();
    // a: x=1 at depth 0 (by default), x=2 at -1000 (a cover, on top), x=3 at 5.
    a.draws = {{999, 1}, {-1000, 2}, {5, 3}};
    // b starts again at depth 0: x=4 lands after a's x=1; then x=5 at 5, after a's x=3.
    b.draws = {{999, 4}, {5, 5}};
    b.redden = true;
    h.step(2);
    std::vector<float> xs;
    for (const DrawItem& item : h.backend().lastFrame().gui) {
        xs.push_back(item.dest.x);
        // b's colour multiplies into its own items and does not carry into the next pass.
        Color want = item.dest.x >= 4 ? Color{1, 0, 0, 0.5f} : Color{1, 1, 1, 0.5f};
        EXPECT_EQ(item.color, want) << item.dest.x;
    }
    EXPECT_EQ(xs, (std::vector<float>{3, 5, 1, 4, 2}));
    EXPECT_EQ(a.seen, Color::white());
    EXPECT_EQ(gui::screenRect(), (Rect{0, 0, 1280, 800}));
    EXPECT_THROW(gui::drawRect({0, 0, 1, 1}, Color::white()), EngineError);  // outside onGui
}

TEST(UiDraw, LabelOffAnyCanvasIsDrawnInTheWorld) {
    testing::Harness h;  // 1280x800: the default camera shows 80 pixels per world unit
    createObject("camera")->addComponent<Camera>();
    ObjectHandle board = createObject("board");
    board->setPosition({1, 0, 0});
    auto& label = createObject("label", board)->addComponent<Text>();
    label.text = "3";
    label.sizeDelta = {100, 50};  // 1 x 0.5 world units
    label.sortingOrder = 4;
    h.step();
    board->setPosition({2, 1, 0});  // the label moves with its board
    h.step();
    const DrawList& frame = h.backend().lastFrame();
    EXPECT_TRUE(frame.ui.empty());
    ASSERT_EQ(frame.world.size(), 1u);
    EXPECT_EQ(frame.world[0].kind, DrawKind::Text);
    expectRect(frame.world[0].dest, {760, 300, 80, 40}, "world label");
    EXPECT_FLOAT_EQ(frame.world[0].fontSize, 32 * 0.8f);
    EXPECT_EQ(frame.world[0].order, 4);
}

// Every change of a label's text reaches the record once, in the frame it happened, whether
// or not the label is shown; a copy reports the text it starts with.
TEST(UiTrace, ALabelsNewTextIsRecordedOnceAsATextEvent) {
    testing::Harness h;
    makeCanvas();
    auto& label = createObject("board_1")->addComponent<Text>();
    ObjectHandle hidden = createObject("hidden");
    auto& other = hidden->addComponent<Text>();
    h.step();
    EXPECT_TRUE(h.events("text").empty());  // empty labels have nothing to say

    label.text = "3";
    h.step(2);
    label.text = "7";
    other.text = "1 + 2 = ?";
    hidden->setActive(false);
    h.step();
    ObjectHandle copy = instantiate(label.object());
    h.step();

    std::vector<std::pair<std::string, std::string>> seen;
    for (const testing::RecordedEvent& e : h.events("text")) seen.emplace_back(e.field("name"), e.field("text"));
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(seen, (std::vector<P>{{"board_1", "3"}, {"board_1", "7"}, {"hidden", "1 + 2 = ?"},
                                    {"board_1(Clone)", "7"}}));
    EXPECT_TRUE(copy.valid());
}

}  // namespace
}  // namespace engine

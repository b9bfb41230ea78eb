// SPDX-License-Identifier: MIT
// The fades: a sprite or a UI element fades in over eleven steps to fully opaque keeping its
// red, green and blue; removal stops it; the screen cover is drawn over everything, clamped
// between clear and covered, and turned by BeginFade and OnLevelEnded.
#include "game/presentation/fades.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app.h"
#include "engine/headless.h"
#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/testing/harness.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace {

using engine::Color;
using engine::ObjectHandle;

// The caller picks the texture number, which lets a test recognise this sprite again among the
// drawn items, as the cover test does with 7.
engine::Sprite plainSprite(uint32_t texture) {
    auto d = std::make_shared<engine::SpriteData>();
    d->name = "plain";
    d->texture = texture;
    d->region = {0, 0, 8, 8};
    return engine::Sprite(d);
}

// The colours a fade set, one per change, and the time of each from the fade's start.
template <class ColorOf>
std::vector<std::pair<double, Color>> watch(engine::testing::Harness& h, ColorOf colorOf, double seconds) {
    // The colour on entry counts as step 0, so the fade must already have made its first step when
    // this is called. If it had not, the untouched colour would be listed as an extra entry.
    std::vector<std::pair<double, Color>> out{{0, colorOf()}};
    const double from = engine::timeNow();
    while (engine::timeNow() - from < seconds) {
        h.step();
        // Colours are sampled once a frame and kept only when they differ from the last one. Two
        // changes within one frame would be listed as one, so the frame step has to be shorter
        // than the fade's wait.
        if (!(colorOf() == out.back().second)) out.push_back({engine::timeNow() - from, colorOf()});
    }
    return out;
}

void expectElevenSteps(const std::vector<std::pair<double, Color>>& steps, Color start) {
    // Ends this helper early on a wrong count, which also keeps steps.back() below from reading an
    // empty list.
    ASSERT_EQ(steps.size(), 11u);
    for (size_t i = 0; i < steps.size(); ++i) {
        const Color& c = steps[i].second;
        // Only red, green and blue are compared with start. Alpha runs 0, 0.1, 0.2 and so on to 1,
        // whatever alpha start had.
        EXPECT_FLOAT_EQ(c.a, static_cast<float>(i) * 0.1f) << "step " << i;
        EXPECT_EQ(c.r, start.r);
        EXPECT_EQ(c.g, start.g);
        EXPECT_EQ(c.b, start.b);
        if (i > 0) {
            // The steps are 0.02 s apart, but a change is seen only at a frame's end, so one 0.01
            // s frame either way is allowed.
            EXPECT_NEAR(steps[i].first - steps[i - 1].first, 0.02, 0.01 + 1e-9) << "step " << i;
        }
    }
    EXPECT_FLOAT_EQ(steps.back().second.a, 1);
}

TEST(Fades, ASpriteFadesInFromClearToOpaqueInElevenStepsKeepingItsColour) {
    engine::testing::Harness h({.step = 0.01});
    ObjectHandle o = engine::createObject("Red");
    auto& sr = o->addComponent<engine::SpriteRenderer>();
    sr.sprite = plainSprite(1);
    const Color start{1, 0, 0, 0.5f};
    sr.color = start;
    o->addComponent<game::Fadein>();
    h.step();  // started: the first step is at once, with alpha 0 even though it was 0.5
    EXPECT_FLOAT_EQ(sr.color.a, 0);
    expectElevenSteps(watch(h, [&] { return sr.color; }, 0.5), start);
}

TEST(Fades, AUiElementFadesInTheSameWay) {
    engine::testing::Harness h({.step = 0.01});
    ObjectHandle ui = engine::createObject("Canvas");
    ui->addComponent<engine::Canvas>();
    ObjectHandle o = engine::createObject("Button", ui);
    auto& image = o->addComponent<engine::Image>();
    // Three different channel values make a swapped or overwritten channel show up.
    const Color start{0.2f, 0.4f, 0.6f, 1};
    image.color = start;
    o->addComponent<game::FadeIn_UIElement>();
    h.step();
    EXPECT_FLOAT_EQ(image.color.a, 0) << "an opaque element is clear at the start of its fade";
    expectElevenSteps(watch(h, [&] { return image.color; }, 0.5), start);
}

TEST(Fades, RemovingTheFadeStopsIt) {
    engine::testing::Harness h({.step = 0.01});
    ObjectHandle o = engine::createObject("Half");
    auto& sr = o->addComponent<engine::SpriteRenderer>();
    sr.sprite = plainSprite(1);
    auto& fade = o->addComponent<game::Fadein>();
    h.step(7);
    // Seven frames are 0.07 s of a fade that takes about 0.2 s, so alpha is part way.
    const float midway = sr.color.a;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1);
    // Only the fade component goes; the object and its renderer stay, so sr can still be read.
    engine::destroy(fade.handle());
    // Forty frames are 0.4 s, enough for a fade still running to reach 1.
    h.step(40);
    EXPECT_FLOAT_EQ(sr.color.a, midway);

    // Removing the faded object mid-fade ends it quietly.
    ObjectHandle other = engine::createObject("Other");
    other->addComponent<engine::SpriteRenderer>().sprite = plainSprite(2);
    other->addComponent<game::Fadein>();
    h.step(5);
    // Here the renderer goes along with the fade, and the 30 frames after it give a leftover step
    // time to report an error.
    engine::destroyNow(other);
    h.step(30);
    EXPECT_TRUE(h.errors().empty());
}

TEST(Fades, TheCoverIsDrawnOverTheWholeScreenLastAndClampedBetweenClearAndCovered) {
    engine::testing::Harness h({.width = 800, .height = 480, .step = 0.05});
    ObjectHandle ui = engine::createObject("Canvas");
    ui->addComponent<engine::Canvas>();
    ObjectHandle button = engine::createObject("Button", ui);
    button->addComponent<engine::Image>().color = {0, 1, 0, 1};
    ObjectHandle o = engine::createObject("FadeCover");
    auto& cover = o->addComponent<game::Fading>();
    cover.fadeOutTexture = plainSprite(7);
    EXPECT_FLOAT_EQ(cover.opacity(), 1);
    EXPECT_EQ(cover.direction(), -1);

    h.step();
    const engine::DrawList& list = h.backend().lastFrame();
    ASSERT_FALSE(list.gui.empty());
    const engine::DrawItem& drawn = list.gui.back();
    EXPECT_EQ(drawn.texture, 7u);
    EXPECT_EQ(drawn.dest, (engine::Rect{0, 0, 800, 480}));
    // One 0.05 s frame at 0.8 a second takes 0.04 off, leaving 0.96.
    EXPECT_NEAR(drawn.color.a, 1 - 0.8f * 0.05f, 1e-5f);

    // Clear after 1.25 s, and never below clear however long it goes on.
    h.runFor(1.25);
    EXPECT_FLOAT_EQ(cover.opacity(), 0);
    h.runFor(3);
    EXPECT_FLOAT_EQ(cover.opacity(), 0);
    EXPECT_FLOAT_EQ(h.backend().lastFrame().gui.back().color.a, 0) << "still drawn when clear";

    // The return value is the speed, 0.8 a second, and stays the same for direction 2 below. From
    // clear, 0.5 s then gives 0.4.
    EXPECT_FLOAT_EQ(cover.BeginFade(1), 0.8f);
    h.runFor(0.5);
    EXPECT_NEAR(cover.opacity(), 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(cover.BeginFade(2), 0.8f);
    // 0.4 + 2 * 0.8 * 0.25 = 0.8.
    h.runFor(0.25);
    EXPECT_NEAR(cover.opacity(), 0.8f, 1e-5f) << "direction 2 covers at twice the speed";
    h.runFor(3);
    EXPECT_FLOAT_EQ(cover.opacity(), 1);

    cover.BeginFade(-1);
    h.runFor(0.5);
    EXPECT_NEAR(cover.opacity(), 0.6f, 1e-5f);
    // From 0.6 the cover needs another 0.5 s to close, so the 1 s run also tests the upper clamp.
    cover.OnLevelEnded();
    EXPECT_EQ(cover.direction(), 1);
    h.runFor(1);
    EXPECT_FLOAT_EQ(cover.opacity(), 1);
}

}  // namespace

// SPDX-License-Identifier: MIT
// The counting scene as a child sees it on any screen: every object of every group and every
// board whole in view, above the banner, clear of the home button and of each other, and big
// enough for a small finger; the home button and the back key lead to the menu, and the menu
// has a counting button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "count_game.h"
#include "engine/app.h"
#include "engine/scene.h"
#include "game/ads/house_ads.h"

namespace {

using namespace count_test;
using engine::Rect;

// Checks the layout of the counting scene by geometry, and the ways into and out of it by taps.
// The layout test turns objects, boards and the home button into rectangles in world units and
// compares them with the view, the banner and each other, on five screen sizes. Rectangles that
// only share an edge do not count as overlapping. The groups are reached through the controller
// and not by name, so hidden ones are measured too and no game has to be played.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string text(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + " x " +
           std::to_string(r.h) + ")";
}

Rect boundsOf(ObjectHandle o) { return o->require<engine::SpriteRenderer>().bounds(); }

TEST(CountScene, EveryObjectAndBoardIsWholeInViewClearOfTheBannerTheHomeButtonAndEachOther) {
    struct Size {
        int width, height;
    };
    // The shapes run from 4:3 (1024x768), where width is scarcest, to about 2.17:1 (2340x1080).
    const Size sizes[] = {{1280, 800}, {800, 480}, {1024, 768}, {1920, 1080}, {2340, 1080}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        GameHarness h(countOptions(1, s.width, s.height));
        ASSERT_TRUE(h.startUp());
        engine::Camera* cam = engine::Camera::main();
        ASSERT_TRUE(cam);
        Vec3 low = cam->viewportToWorldPoint({0, 0, 0}), high = cam->viewportToWorldPoint({1, 1, 0});
        float viewHeight = high.y - low.y;
        // The banner's height is in pixels, so its share of the screen's height is carried over to
        // the view. A banner a tenth of the screen high would put this line a tenth of the view
        // above its lower edge.
        float bannerTop = low.y + viewHeight * static_cast<float>(game::ads::HouseAds::smartBannerHeight(s.height)) /
                                      static_cast<float>(s.height);
        std::optional<Rect> home = h.find("HomeButton")->require<engine::Image>().screenRect();
        // The rectangle is optional and is read just below, so the test must stop here if there is
        // none.
        ASSERT_TRUE(home);
        // The button is laid out in screen pixels and the objects in world units, so two opposite
        // corners are converted before they can be compared.
        Vec3 homeLow = cam->screenToWorldPoint({home->x, home->y, 0});
        Vec3 homeHigh = cam->screenToWorldPoint({home->x + home->w, home->y + home->h, 0});
        Rect homeWorld{homeLow.x, homeLow.y, homeHigh.x - homeLow.x, homeHigh.y - homeLow.y};

        auto check = [&](ObjectHandle o, const Rect& b) {
            EXPECT_GE(b.x, low.x) << o->name() << " " << text(b);
            EXPECT_LE(b.x + b.w, high.x) << o->name() << " " << text(b);
            EXPECT_LE(b.y + b.h, high.y) << o->name() << " " << text(b);
            // The banner's top stands in for the lower edge of the view, so this covers both.
            EXPECT_GE(b.y, bannerTop) << o->name() << " " << text(b) << " reaches under the banner";
            EXPECT_FALSE(overlap(b, homeWorld)) << o->name() << " " << text(b) << " under the home button";
            // The tap area is the whole picture, and a good part of the screen's height.
            Vec2 tap = o->require<engine::BoxCollider2D>().size;
            EXPECT_FLOAT_EQ(tap.x, b.w) << o->name();
            EXPECT_FLOAT_EQ(tap.y, b.h) << o->name();
            // On a screen 800 pixels high this asks for at least 120 pixels, on one of 480 for 72.
            EXPECT_GE(tap.y / viewHeight, 0.15f) << o->name() << " is too small for a small finger";
        };

        std::vector<Rect> boards;
        for (int i = 1; i <= 4; ++i) {
            Rect b = boundsOf(board(i));
            check(board(i), b);
            // Each board is compared with those before it, which covers every pair once.
            for (const Rect& other : boards) EXPECT_FALSE(overlap(b, other)) << board(i)->name();
            boards.push_back(b);
        }
        // Where the right board glides to.
        Rect centre = boards[0];
        // A rectangle's x is its left edge, so half the width to the left of 0 centres it: a board
        // 2 wide reaches from -1 to 1. Height and size are those of the first board.
        centre.x = -centre.w / 2;
        for (int n = 1; n <= 9; ++n) {
            const std::vector<ObjectHandle>& objects = groupOf(n);
            ASSERT_EQ(objects.size(), static_cast<size_t>(n));
            std::vector<Rect> placed;
            for (size_t k = 0; k < objects.size(); ++k) {
                ObjectHandle o = objects[k];
                SCOPED_TRACE("group " + std::to_string(n) + ", " + o->name());
                // The helpers find objects by these names, and the order in the group has to agree
                // with them.
                EXPECT_EQ(o->name(), "item_" + std::to_string(k + 1));
                Rect b = boundsOf(o);
                check(o, b);
                for (const Rect& other : placed) EXPECT_FALSE(overlap(b, other)) << text(b) << " on " << text(other);
                for (const Rect& other : boards) EXPECT_FALSE(overlap(b, other)) << text(b) << " on a board";
                // The objects stay on show while the right board glides in and rests, so the
                // middle must be free in every group.
                EXPECT_FALSE(overlap(b, centre)) << text(b) << " where the right board comes to rest";
                placed.push_back(b);
            }
        }
        EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    }
}

// Big, readable numbers: each label fills most of its board.
TEST(CountScene, TheBoardsNumbersAreBig) {
    GameHarness h(countOptions());
    ASSERT_TRUE(h.startUp());
    // A board still growing would measure too small and make its number look bigger than it is.
    ASSERT_TRUE(waitForBoards(h));
    for (int i = 1; i <= 4; ++i) {
        auto& l = board(i)->child("board_" + std::to_string(i) + "_label")->require<engine::Text>();
        float worldHeight = l.fontSize / 100;  // a world label: 100 reference pixels a unit
        // A font size of 100 is 1 unit high, which is enough for a board of up to 2 units.
        EXPECT_GE(worldHeight / boundsOf(board(i)).h, 0.5f);
        EXPECT_FALSE(l.text.empty());
        EXPECT_GT(l.sortingOrder, board(i)->require<engine::SpriteRenderer>().sortingOrder) << "drawn over the board";
    }
}

TEST(CountScene, TheMenusCountingButtonLeadsInAndHomeAndBackLeadOut) {
    // Default options, without the counting scene as the first one, so the run begins in the menu.
    game::testing::GameHarness h;
    ASSERT_TRUE(h.startUp());
    ASSERT_EQ(engine::activeSceneName(), "MenuScene");
    ASSERT_TRUE(h.tapUi("CountButton"));
    h.step();
    ASSERT_EQ(engine::activeSceneName(), "CountScene");
    ASSERT_TRUE(waitForObjects(h));
    ASSERT_TRUE(h.tapUi("HomeButton"));
    h.step();
    EXPECT_EQ(engine::activeSceneName(), "MenuScene");
    // The menu has only just been loaded by a tap, and its loading buttons take a press only once
    // it has settled. The back key further down needs no such wait.
    h.settle();
    ASSERT_TRUE(h.tapUi("CountButton"));
    h.step();
    ASSERT_EQ(engine::activeSceneName(), "CountScene");
    h.back();
    h.step();
    EXPECT_EQ(engine::activeSceneName(), "MenuScene");
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

}  // namespace

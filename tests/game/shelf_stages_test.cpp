// SPDX-License-Identifier: MIT
// The shelf game over a run: the play counter's stages, the pictures in the slots, the boards'
// shuffle, and a layout a child can play on every screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "game/scenes/games.h"
#include "shelf_game.h"

namespace {

using namespace shelf_test;
using game::ShelfController;
using game::testing::GameHarness;

std::set<std::string> distinct(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

// Seven games a run, over a few runs: the numbers of each stage, the pictures, and the count,
// label and board of each item.
TEST(ShelfStages, NumbersAndPicturesFollowThePlayCounter) {
    std::set<int> fiveIn;   // the games in which a 5 was drawn
    std::set<int> mixedIn;  // the games in which some item mixed its pictures
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        GameHarness h(shelfOptions(seed));
        ASSERT_TRUE(h.startUp());
        for (int count = 1; count <= 7; ++count) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", game " + std::to_string(count));
            ASSERT_EQ(ShelfController::gameCount, count);
            Game g = gameNow();
            std::set<int> numbers(g.numbers.begin(), g.numbers.end());
            EXPECT_EQ(numbers.size(), 3u) << "three different numbers";
            EXPECT_GE(*numbers.begin(), 1);
            EXPECT_LE(*numbers.rbegin(), count <= 2 ? 4 : 5);
            if (count <= 2) {
                EXPECT_LE(g.numbers[0], 2) << "the first is 1 or 2";
            }
            if (numbers.count(5)) fiveIn.insert(count);
            for (int i = 1; i <= 3; ++i) {
                const std::vector<std::string>& pics = g.pictures[static_cast<size_t>(i - 1)];
                EXPECT_EQ(static_cast<int>(pics.size()), g.numbers[static_cast<size_t>(i - 1)]) << "item " << i;
                EXPECT_EQ(numberOn(i), std::to_string(g.numbers[static_cast<size_t>(i - 1)])) << "board " << i;
                EXPECT_EQ(sorting(i).target, board(i));
                for (const std::string& p : pics) EXPECT_EQ(p.rfind("count/objects/", 0), 0u) << p;
                if (count <= 4) {
                    EXPECT_EQ(distinct(pics).size(), 1u) << "one picture repeated, item " << i;
                }
                if (distinct(pics).size() > 1) mixedIn.insert(count);
            }
            // The log has the play count, then the three numbers.
            EXPECT_TRUE(h.logged(std::to_string(count)));
            ASSERT_TRUE(playToTheNextGame(h));
        }
    }
    ASSERT_FALSE(fiveIn.empty());
    EXPECT_EQ(*fiveIn.begin(), 3) << "a 5 from the third game on, the third itself included";
    ASSERT_FALSE(mixedIn.empty());
    EXPECT_EQ(*mixedIn.begin(), 5) << "mixed pictures from the fifth game on";
}

const char* const kMarker = "fx/star";
const char* const kTwoPictures[] = {"count/objects/1", "count/objects/3"};

// The shelf scene with only two pictures, and every slot showing a marker until it is filled.
engine::SceneDef shelfWithTwoPicturesAndMarkedSlots() {
    engine::SceneDef def = game::sceneOf(game::gameNamed(kScene));
    def.build = [build = def.build] {
        build();
        auto& controller = engine::find("Shelf")->require<ShelfController>();
        controller.fillObjects = {engine::Sprite::load(kTwoPictures[0]), engine::Sprite::load(kTwoPictures[1])};
        for (int i = 1; i <= 3; ++i)
            for (engine::SpriteRenderer* r : slots(i)) r->sprite = engine::Sprite::load(kMarker);
    };
    return def;
}

TEST(ShelfStages, SlotsPastTheCountKeepTheScenesPictureAndTwoPicturesMixOnlyFromGameFive) {
    game::testing::GameHarnessOptions o = shelfOptions(2);
    o.scenes.push_back(shelfWithTwoPicturesAndMarkedSlots());
    GameHarness h(o);
    ASSERT_TRUE(h.startUp());
    bool sawTwo = false;
    std::set<int> mixedIn;
    for (int count = 1; count <= 6; ++count) {
        SCOPED_TRACE("game " + std::to_string(count));
        for (int i = 1; i <= 3; ++i) {
            const int n = sorting(i).question;
            std::vector<engine::SpriteRenderer*> s = slots(i);
            ASSERT_EQ(s.size(), 5u);
            std::set<std::string> used;
            for (int k = 0; k < 5; ++k) {
                const std::string name = s[static_cast<size_t>(k)]->sprite.name();
                if (k < n) {
                    EXPECT_TRUE(name == kTwoPictures[0] || name == kTwoPictures[1]) << name;
                    used.insert(name);
                } else {
                    EXPECT_EQ(name, kMarker) << "slot " << k + 1 << " of an item of " << n;
                }
            }
            if (n == 2) sawTwo = true;
            if (count <= 4) {
                EXPECT_EQ(used.size(), 1u) << "item " << i;
            }
            if (used.size() > 1) mixedIn.insert(count);
        }
        ASSERT_TRUE(playToTheNextGame(h));
    }
    EXPECT_TRUE(sawTwo) << "an item of two was played";
    EXPECT_EQ(mixedIn, (std::set<int>{5, 6})) << "from game 5 on, the two pictures mix in an item";
}

TEST(ShelfStages, TheBoardsShuffleWithTheirLabelsAndStayTheirItemsTargets) {
    bool moved = false;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GameHarness h(shelfOptions(seed));
        ASSERT_TRUE(h.startUp());
        // The boards stand in the items' columns, in some order, all on one row.
        std::vector<float> itemColumns, boardColumns;
        for (int i = 1; i <= 3; ++i) {
            itemColumns.push_back(item(i)->position().x);
            boardColumns.push_back(board(i)->position().x);
            EXPECT_EQ(board(i)->position().y, board(1)->position().y);
            if (board(i)->position().x != item(i)->position().x) moved = true;
            // The label is the board's own and shows its item's number.
            ObjectHandle label = board(i)->child("Number");
            ASSERT_TRUE(label.valid());
            EXPECT_EQ(label->position().x, board(i)->position().x);
            EXPECT_EQ(numberOn(i), std::to_string(sorting(i).question));
            EXPECT_EQ(sorting(i).target, board(i));
        }
        std::sort(itemColumns.begin(), itemColumns.end());
        std::sort(boardColumns.begin(), boardColumns.end());
        EXPECT_EQ(itemColumns, boardColumns);
        // Each item goes onto its board wherever that stands now.
        for (int i = 1; i <= 3; ++i) placeOnItsBoard(h, i);
        EXPECT_EQ(shelf().SnappedCount, 3);
    }
    EXPECT_TRUE(moved) << "some shuffle moved a board";
}

// Whatever the screen, every picture slot and board is whole in view, clear of the banner at
// the bottom and of the corner buttons, and every group is big enough to take a small finger.
TEST(ShelfLayout, EverythingIsInViewClearOfTheBannerAndButtonsAndBigEnoughToGrab) {
    struct Case {
        int width, height;
    };
    const Case cases[] = {{1280, 800}, {800, 480}, {1024, 768}, {2340, 1080}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        GameHarness h(shelfOptions(1, c.width, c.height));
        ASSERT_TRUE(h.startUp());
        engine::Camera* cam = engine::Camera::main();
        ASSERT_TRUE(cam);
        Vec3 low = cam->viewportToWorldPoint({0, 0.12f, 0}), high = cam->viewportToWorldPoint({1, 1, 0});
        // The corner buttons, in world units.
        std::optional<engine::Rect> replay = h.find("ReplayButton")->require<engine::Image>().screenRect();
        ASSERT_TRUE(replay);
        float buttonsBottom = cam->screenToWorldPoint({0, replay->y, 0}).y;
        float buttonsLeft = cam->screenToWorldPoint({replay->x, 0, 0}).x;
        auto inView = [&](const engine::Rect& b, const std::string& what) {
            EXPECT_GE(b.x, low.x) << what;
            EXPECT_GE(b.y, low.y) << what;
            EXPECT_LE(b.x + b.w, high.x) << what;
            EXPECT_LE(b.y + b.h, high.y) << what;
            EXPECT_TRUE(b.x + b.w <= buttonsLeft || b.y + b.h <= buttonsBottom) << what << " under the buttons";
        };
        for (int i = 1; i <= 3; ++i) {
            // Every slot, filled or not: a group of five must fit too.
            for (engine::SpriteRenderer* r : slots(i)) {
                Vec3 p = r->gameObject().position();
                Vec3 s = r->gameObject().lossyScale();
                Vec2 size = engine::Sprite::load("count/objects/0").size();
                inView({p.x - size.x * s.x / 2, p.y - size.y * s.y / 2, size.x * s.x, size.y * s.y},
                       item(i)->name() + " " + r->gameObject().name());
            }
            inView(board(i)->child("Board")->require<engine::SpriteRenderer>().bounds(), board(i)->name());
            // A group let go right on the board's number is placed.
            EXPECT_LT(Vec3::distance(board(i)->child("Number")->position(), board(i)->position()), 1.0f);
            // A finger of about 9 mm is some 60 pixels on a phone: the group's touch box is taller.
            auto& touch = item(i)->require<engine::BoxCollider2D>();
            float tall = cam->worldToScreenPoint({0, touch.size.y, 0}).y - cam->worldToScreenPoint({0, 0, 0}).y;
            EXPECT_GE(tall, 60.0f) << item(i)->name();
        }
        inView(engine::find("Shelf")->require<engine::SpriteRenderer>().bounds(), "the shelf");
    }
}

}  // namespace

// SPDX-License-Identifier: MIT
#pragma once
// Playing the shelf game on the harness the way a child does: press a group of pictures, drag
// it towards a board, let go.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/sorting/draggable_sorting.h"
#include "game/sorting/shelf_controller.h"
#include "support/game_harness.h"

namespace shelf_test {

using engine::ObjectHandle;
using engine::Vec2;
using engine::Vec3;

inline constexpr char kScene[] = "ShelfScene";

inline game::testing::GameHarnessOptions shelfOptions(uint64_t seed = 1, int width = 1280, int height = 800) {
    game::testing::GameHarnessOptions o;
    o.seed = seed;
    o.width = width;
    o.height = height;
    o.firstScene = kScene;
    return o;
}

inline ObjectHandle item(int i) { return engine::find("item_" + std::to_string(i)); }
inline ObjectHandle board(int i) { return engine::find("shelf_" + std::to_string(i)); }
inline game::DraggableSorting& sorting(int i) { return item(i)->require<game::DraggableSorting>(); }
inline game::ShelfController& shelf() { return engine::find("Shelf")->require<game::ShelfController>(); }

// The item's picture slots, in the order the controller fills them.
inline std::vector<engine::SpriteRenderer*> slots(int i) {
    return item(i)->getComponentsInChildren<engine::SpriteRenderer>();
}
// The pictures an item shows: the sprites of its slots that have one.
inline std::vector<std::string> picturesOf(int i) {
    std::vector<std::string> out;
    for (engine::SpriteRenderer* r : slots(i))
        if (r->sprite) out.push_back(r->sprite.name());
    return out;
}
inline std::string numberOn(int j) { return board(j)->child("Number")->require<engine::Text>().text; }

inline int loadsOfShelf(const game::testing::GameHarness& h) {
    return static_cast<int>(std::count(h.scenesLoaded().begin(), h.scenesLoaded().end(), kScene));
}

inline size_t soundsFrom(const std::vector<engine::testing::SoundEvent>& sounds, const std::string& source,
                         const std::string& clipPrefix) {
    size_t n = 0;
    for (const auto& s : sounds)
        if (s.source == source && s.clip.rfind(clipPrefix, 0) == 0) ++n;
    return n;
}

// Presses the item where it stands and moves it to a world point in steps, without letting
// go; a snap on the way ends the drag.
inline void pickUpAndMove(game::testing::GameHarness& h, int i, Vec2 to, int frames = 12) {
    Vec2 from = item(i)->position().xy();
    h.press(from);
    for (int k = 1; k <= frames; ++k) h.move(from + (to - from) * (static_cast<float>(k) / static_cast<float>(frames)));
}

inline void dragTo(game::testing::GameHarness& h, int i, Vec2 to, int frames = 12) {
    pickUpAndMove(h, i, to, frames);
    h.release(to);
}

inline void placeOnItsBoard(game::testing::GameHarness& h, int i) { dragTo(h, i, board(i)->position().xy()); }

// What a game gives its items: the numbers, in item order, and each item's pictures.
struct Game {
    std::vector<int> numbers;
    std::vector<std::vector<std::string>> pictures;
};
inline Game gameNow() {
    Game g;
    for (int i = 1; i <= 3; ++i) {
        g.numbers.push_back(sorting(i).question);
        g.pictures.push_back(picturesOf(i));
    }
    return g;
}

// Places the three items and waits for the next game's scene.
inline bool playToTheNextGame(game::testing::GameHarness& h) {
    int loads = loadsOfShelf(h);
    for (int i = 1; i <= 3; ++i) placeOnItsBoard(h, i);
    if (!h.runUntil([&] { return loadsOfShelf(h) > loads; }, 3)) return false;
    h.step();  // the new game's start
    return true;
}

}  // namespace shelf_test

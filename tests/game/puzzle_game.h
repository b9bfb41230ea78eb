// SPDX-License-Identifier: MIT
#pragma once
// Playing the puzzle on the harness the way a child does: wait for the pieces to land, press
// one, drag it, let go.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/app.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "game/app/static_arrays.h"
#include "game/puzzle/controller.h"
#include "game/puzzle/layout_tables.h"
#include "support/game_harness.h"

namespace puzzle_test {

using engine::ObjectHandle;
using engine::Vec2;
using engine::Vec3;

inline game::testing::GameHarnessOptions puzzleOptions(const std::string& order = "", int width = 1280,
                                                       int height = 800, uint64_t seed = 1) {
    game::testing::GameHarnessOptions o;
    o.seed = seed;
    o.width = width;
    o.height = height;
    o.firstScene = "MapShadows";
    if (!order.empty()) o.prefs = {{"ordertype", order}};
    return o;
}

// What the run made, and when: the harness keeps only the names.
struct Spawns : engine::Observer {
    struct Spawn {
        std::string name;
        Vec3 at;
        double time;
    };
    std::vector<Spawn> list;
    std::vector<double> sceneStarts;
    void onSpawn(const std::string& name, Vec3 position) override { list.push_back({name, position, engine::timeNow()}); }
    void onScene(const std::string&, int) override { sceneStarts.push_back(engine::timeNow()); }
    std::vector<Spawn> named(const std::string& name) const {
        std::vector<Spawn> out;
        for (const Spawn& s : list)
            if (s.name == name) out.push_back(s);
        return out;
    }
};

inline std::string pieceName(int n) { return std::to_string(n) + "(Clone)"; }
inline std::string shadowName(int n) { return std::to_string(n) + "_shadow(Clone)"; }

inline ObjectHandle piece(int n) { return engine::find(pieceName(n)); }
inline ObjectHandle shadow(int n) { return engine::find(shadowName(n)); }

// The numbers on the pieces now in play, top row first (the order they were made in).
inline std::vector<int> pieceNumbers() {
    std::vector<std::pair<float, int>> rows;
    for (int n = 1; n <= 10; ++n)
        if (ObjectHandle p = piece(n)) rows.push_back({-p->position().y, n});
    std::sort(rows.begin(), rows.end());
    std::vector<int> out;
    for (auto& r : rows) out.push_back(r.second);
    return out;
}

inline std::vector<Vec3> shadowPositions(const std::vector<int>& numbers) {
    std::vector<Vec3> out;
    for (int n : numbers) out.push_back(shadow(n)->position());
    return out;
}

// The layout of a table that the positions fill, in any order; nullopt when none does.
template <size_t N, size_t M>
std::optional<size_t> layoutOf(const std::vector<Vec3>& positions,
                               const std::array<game::layout_tables::Layout<N>, M>& table) {
    if (positions.size() != N) return std::nullopt;
    for (size_t i = 0; i < M; ++i) {
        std::vector<Vec3> want(table[i].begin(), table[i].end()), got = positions;
        auto less = [](Vec3 a, Vec3 b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); };
        std::sort(want.begin(), want.end(), less);
        std::sort(got.begin(), got.end(), less);
        if (want == got) return i;
    }
    return std::nullopt;
}

// The sprite set (1 to 4) a sprite path such as "numbers/set3_shadow/7" belongs to.
inline int spriteSet(const std::string& path) {
    size_t at = path.find("numbers/set");
    return at == std::string::npos ? 0 : path[at + 11] - '0';
}

inline std::string spriteOf(ObjectHandle o) { return o->require<engine::SpriteRenderer>().sprite.name(); }

inline bool placed(int n) { return !piece(n)->require<engine::CircleCollider2D>().enabled(); }

inline int loadsOfPuzzle(const game::testing::GameHarness& h) {
    return static_cast<int>(std::count(h.scenesLoaded().begin(), h.scenesLoaded().end(), "MapShadows"));
}

// Waits until every piece of the game is in and has landed.
inline bool waitForPieces(game::testing::GameHarness& h, double maxSeconds = 5) {
    return h.runUntil(
        [] {
            std::vector<int> ns = pieceNumbers();
            if (static_cast<int>(ns.size()) != game::Controller::objCount) return false;
            for (int n : ns)
                if (engine::tween::isTweening(piece(n))) return false;
            return true;
        },
        maxSeconds);
}

// Presses the piece where it stands and drags it to a world point, without letting go. In one
// move by default: a longer path could pass over the piece's own shadow on the way.
inline void pickUpAndMove(game::testing::GameHarness& h, int n, Vec2 to, int frames = 1) {
    Vec2 from = piece(n)->position().xy();
    h.press(from);
    for (int i = 1; i <= frames; ++i) h.move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
}

// A child's whole drag: press, move onto the point, let go.
inline void dragTo(game::testing::GameHarness& h, int n, Vec2 to, int frames = 1) {
    pickUpAndMove(h, n, to, frames);
    h.release(to);
}

inline void placeOnItsShadow(game::testing::GameHarness& h, int n) { dragTo(h, n, shadow(n)->position().xy(), 12); }

// Plays the game now on screen to its end and waits for the scene to load again.
inline bool playToTheNextGame(game::testing::GameHarness& h) {
    int loads = loadsOfPuzzle(h);
    for (int n : pieceNumbers()) placeOnItsShadow(h, n);
    return h.runUntil([&] { return loadsOfPuzzle(h) > loads; }, 12);
}

// Taps the replay button once it is shown; false when it never appears or cannot be tapped.
inline bool tapReplay(game::testing::GameHarness& h) {
    if (!h.runUntil([] { return engine::find("ReplayButton").valid(); }, 3)) return false;
    if (!h.tapUi("ReplayButton")) return false;
    h.step();
    return true;
}

}  // namespace puzzle_test

// SPDX-License-Identifier: MIT
// How a puzzle game is laid out: the shadows come in one by one, each just after its sound,
// then the pieces the same way, with two different creation sounds drawn for each game.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "game/app/scene_names.h"
#include "game/puzzle/puzzle_scene.h"
#include "game/scenes/games.h"
#include "puzzle_game.h"

namespace {

using namespace puzzle_test;
using game::Controller;
using game::StaticArrays;
using game::testing::GameHarness;

const double kFrame = 1.0 / 60;

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The creation sounds the controller played from a time on, in order.
std::vector<engine::testing::SoundEvent> creationSounds(const GameHarness& h, double from, double to = 1e9) {
    std::vector<engine::testing::SoundEvent> out;
    for (const auto& s : h.sounds())
        if (s.source == "Controller" && s.clip.rfind("sfx/appear_", 0) == 0 && s.time >= from - 1e-9 && s.time < to)
            out.push_back(s);
    return out;
}

TEST(PuzzleLayout, ShadowsOneByOneThenPiecesEachJustAfterItsSound) {
    struct Case {
        const char* name;
        std::string order;
        std::optional<std::vector<int>> sequence;  // what is left of the pass
        int pieces;
    };
    const Case cases[] = {
        {"random order, three pieces", "random", std::nullopt, 3},
        {"last game of a pass, four pieces", "sequence", std::vector<int>{6, 7, 8, 9}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h(puzzleOptions(c.order));
        Spawns made;
        h.engine().addObserver(&made);
        StaticArrays::sequencetList = c.sequence;
        StaticArrays::numberSetSelector = 2;
        ASSERT_TRUE(h.startUp());
        ASSERT_TRUE(waitForPieces(h));
        h.engine().removeObserver(&made);
        ASSERT_EQ(made.sceneStarts.size(), 3u);
        const double start = made.sceneStarts.back();

        std::vector<Spawns::Spawn> shadows, pieces;
        for (const Spawns::Spawn& s : made.list) {
            if (endsWith(s.name, "_shadow(Clone)")) shadows.push_back(s);
            else if (s.name != "Sparkles(Clone)") pieces.push_back(s);
        }
        std::vector<engine::testing::SoundEvent> sounds = creationSounds(h, start);
        const int n = c.pieces;
        ASSERT_EQ(static_cast<int>(shadows.size()), n);
        ASSERT_EQ(static_cast<int>(pieces.size()), n);
        ASSERT_EQ(static_cast<int>(sounds.size()), 2 * n);

        // Shadow k: its sound at 0.2 k, shown 0.1 later; after the last, 0.2 more, then piece i
        // the same way from there. The first sound comes in the scene-start frame itself.
        const double piecesFrom = 0.2 * n + 0.2;
        for (int k = 0; k < n; ++k) {
            SCOPED_TRACE("item " + std::to_string(k));
            EXPECT_NEAR(sounds[static_cast<size_t>(k)].time - start, 0.2 * k, 0.5 * kFrame);
            EXPECT_NEAR(shadows[static_cast<size_t>(k)].time - start, 0.2 * k + 0.1, 0.5 * kFrame);
            EXPECT_NEAR(sounds[static_cast<size_t>(n + k)].time - start, piecesFrom + 0.2 * k, 0.5 * kFrame);
            EXPECT_NEAR(pieces[static_cast<size_t>(k)].time - start, piecesFrom + 0.2 * k + 0.1, 0.5 * kFrame);
            // Shadows and pieces in the order of the draw: the k-th of each shows the same number.
            const std::string& pieceMade = pieces[static_cast<size_t>(k)].name;
            ASSERT_TRUE(endsWith(pieceMade, "(Clone)")) << pieceMade;
            EXPECT_EQ(shadows[static_cast<size_t>(k)].name, pieceMade.substr(0, pieceMade.size() - 7) + "_shadow(Clone)");
            EXPECT_TRUE(sounds[static_cast<size_t>(k)].oneShot);
            EXPECT_EQ(sounds[static_cast<size_t>(k)].clip, sounds[0].clip) << "one sound for every shadow";
            EXPECT_EQ(sounds[static_cast<size_t>(n + k)].clip, sounds[static_cast<size_t>(n)].clip)
                << "one sound for every piece";
        }
        EXPECT_NE(sounds[0].clip, sounds[static_cast<size_t>(n)].clip) << "two different creation sounds";
        if (n == 4) {
            EXPECT_EQ(pieceNumbers(), (std::vector<int>{7, 8, 9, 10}));
        }
        EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    }
}

// The screen rect (bottom-left pixels) of a world sprite.
engine::Rect onScreen(const engine::Camera& cam, engine::Rect b) {
    Vec3 a = cam.worldToScreenPoint({b.x, b.y, 0}), c = cam.worldToScreenPoint({b.x + b.w, b.y + b.h, 0});
    return {a.x, a.y, c.x - a.x, c.y - a.y};
}

bool overlap(engine::Rect a, engine::Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

void expectWhollyInView(const engine::Camera& cam, ObjectHandle o) {
    Vec3 low = cam.viewportToWorldPoint({0, 0, 0}), high = cam.viewportToWorldPoint({1, 1, 0});
    engine::Rect b = o->require<engine::SpriteRenderer>().bounds();
    EXPECT_GE(b.x, low.x - 1e-3f) << o->name();
    EXPECT_GE(b.y, low.y - 1e-3f) << o->name();
    EXPECT_LE(b.x + b.w, high.x + 1e-3f) << o->name();
    EXPECT_LE(b.y + b.h, high.y + 1e-3f) << o->name();
}

struct ScreenCase {
    int width, height;
    bool fourPieces;
    uint64_t seed;
};

std::string describe(const ScreenCase& c) {
    return std::to_string(c.width) + "x" + std::to_string(c.height) + (c.fourPieces ? ", four" : ", three") +
           ", seed " + std::to_string(c.seed);
}

// Every screen shape with three and four pieces; a few seeds each, so most layouts come up.
std::vector<ScreenCase> screenCases() {
    const std::pair<int, int> shapes[] = {{800, 480}, {1024, 768}, {1280, 800}, {2340, 1080}};
    std::vector<ScreenCase> out;
    for (auto [w, h] : shapes)
        for (bool four : {false, true})
            for (uint64_t seed : {1u, 2u, 3u, 4u}) out.push_back({w, h, four, seed});
    return out;
}

game::testing::GameHarnessOptions optionsFor(const ScreenCase& c) {
    return puzzleOptions(c.fourPieces ? "sequence" : "random", c.width, c.height, c.seed);
}

// After the harness has reset the statics: a four-piece game comes next.
void setUp(const ScreenCase& c) {
    if (!c.fourPieces) return;
    StaticArrays::sequencetList = std::vector<int>{6, 7, 8, 9};
    StaticArrays::numberSetSelector = static_cast<int>((c.seed - 1) % 4) + 1;
}

// Whatever the screen, a child sees every piece and every shadow whole, and none of them lies
// under a corner button: the top row of a four-piece game stands highest, the column nearest
// the left edge, and the highest shadows on the right come nearest the buttons.
TEST(PuzzleLayout, EveryPieceAndShadowIsWhollyInViewAndClearOfTheCornerButtons) {
    for (const ScreenCase& c : screenCases()) {
        SCOPED_TRACE(describe(c));
        GameHarness h(optionsFor(c));
        setUp(c);
        ASSERT_TRUE(h.startUp());
        ASSERT_TRUE(waitForPieces(h));
        ASSERT_TRUE(h.runUntil([] { return engine::find("OrderButton").valid(); }, 3));
        std::vector<int> numbers = pieceNumbers();
        ASSERT_EQ(numbers.size(), c.fourPieces ? 4u : 3u);
        engine::Camera* cam = engine::Camera::main();
        ASSERT_TRUE(cam);
        for (int n : numbers)
            for (ObjectHandle o : {piece(n), shadow(n)}) {
                expectWhollyInView(*cam, o);
                engine::Rect r = onScreen(*cam, o->require<engine::SpriteRenderer>().bounds());
                for (const char* button : {"HomeButton", "ReplayButton", "OrderButton"}) {
                    std::optional<engine::Rect> b = engine::find(button)->require<engine::Image>().screenRect();
                    ASSERT_TRUE(b);
                    EXPECT_FALSE(overlap(r, *b)) << o->name() << " under " << button;
                }
            }
    }
}

// The corner buttons are big enough for a small finger on the smallest screen.
TEST(PuzzleLayout, CornerButtonsAreAtLeastAFingerWideOnASmallScreen) {
    GameHarness h(puzzleOptions("random", 800, 480));
    ASSERT_TRUE(h.startUp());
    ASSERT_TRUE(h.runUntil([] { return engine::find("OrderButton").valid(); }, 3));
    for (const char* button : {"HomeButton", "ReplayButton", "OrderButton"}) {
        std::optional<engine::Rect> b = engine::find(button)->require<engine::Image>().screenRect();
        ASSERT_TRUE(b) << button;
        EXPECT_GE(b->w, 64.0f) << button;  // 110 reference pixels at 800 x 480
        EXPECT_GE(b->h, 64.0f) << button;
    }
}

// The celebration leaves the child's work in view: from the moment the star shows until the
// next game, on every screen shape, the star stands wholly in view beside the placed digits
// and never over one, and the digits keep bouncing, one after another, round after round.
TEST(PuzzleLayout, TheCelebrationKeepsEveryPlacedDigitInViewAndBouncesThem) {
    for (const ScreenCase& c : screenCases()) {
        if (c.seed > 2) continue;
        SCOPED_TRACE(describe(c));
        GameHarness h(optionsFor(c));
        setUp(c);
        ASSERT_TRUE(h.startUp());
        ASSERT_TRUE(waitForPieces(h));
        std::vector<int> numbers = pieceNumbers();
        for (int n : numbers) placeOnItsShadow(h, n);
        ASSERT_TRUE(h.runUntil([] { return engine::find("Completion").valid(); }, 1));
        ObjectHandle star = engine::find("Completion");
        engine::Camera* cam = engine::Camera::main();
        ASSERT_TRUE(cam);
        std::vector<float> rest, biggest(numbers.size(), 0);
        std::vector<int> bounces(numbers.size(), 0);
        std::vector<bool> up(numbers.size(), false);
        for (int n : numbers) rest.push_back(piece(n)->localScale().x);
        float lowest = star->position().y, highest = lowest;
        int loads = loadsOfPuzzle(h);
        for (int frame = 0; frame < 9 * 60 && loadsOfPuzzle(h) == loads; ++frame) {
            h.step();
            if (!star) break;
            engine::Rect s = star->require<engine::SpriteRenderer>().bounds();
            lowest = std::min(lowest, star->position().y);
            highest = std::max(highest, star->position().y);
            if (frame % 10 == 0) expectWhollyInView(*cam, star);
            for (size_t i = 0; i < numbers.size(); ++i) {
                ObjectHandle p = piece(numbers[i]);
                ASSERT_TRUE(p);
                if (frame % 10 == 0) expectWhollyInView(*cam, p);
                ASSERT_FALSE(overlap(s, p->require<engine::SpriteRenderer>().bounds()))
                    << "the star over " << p->name() << " at frame " << frame;
                bool grown = p->localScale().x > rest[i] * 1.05f;
                if (grown && !up[i]) ++bounces[i];
                up[i] = grown;
            }
        }
        for (size_t i = 0; i < numbers.size(); ++i) EXPECT_GE(bounces[i], 3) << numbers[i];
        EXPECT_GT(highest - lowest, 0.1f) << "the star hops";
    }
}

// The scene with only the first two creation sounds.
engine::SceneDef puzzleWithTwoCreationSounds() {
    engine::SceneDef def = game::sceneOf(game::gameNamed(game::scenes::kPuzzleScene));
    def.build = [build = def.build] {
        build();
        auto& controller = engine::find("Controller")->require<Controller>();
        controller.instaClips.resize(2);
    };
    return def;
}

// Each game draws its two sounds afresh from the scene's own list: the draw takes the first
// out of the list so the second differs, and the next game has the whole list again.
TEST(PuzzleLayout, WithTwoCreationSoundsEachGameGivesOneToTheShadowsAndTheOtherToThePieces) {
    game::testing::GameHarnessOptions o = puzzleOptions();
    o.scenes.push_back(puzzleWithTwoCreationSounds());
    GameHarness h(o);
    Spawns made;
    h.engine().addObserver(&made);
    ASSERT_TRUE(h.startUp());
    std::set<std::pair<std::string, std::string>> roles;
    for (int game = 1; game <= 8; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        ASSERT_TRUE(waitForPieces(h));
        std::vector<engine::testing::SoundEvent> sounds = creationSounds(h, made.sceneStarts.back());
        ASSERT_EQ(sounds.size(), 6u);
        const std::string& shadowSound = sounds[0].clip;
        const std::string& pieceSound = sounds[3].clip;
        EXPECT_EQ((std::set<std::string>{shadowSound, pieceSound}),
                  (std::set<std::string>{"sfx/appear_1", "sfx/appear_2"}));
        roles.insert({shadowSound, pieceSound});
        ASSERT_TRUE(tapReplay(h));
    }
    EXPECT_EQ(roles.size(), 2u) << "either sound can take either role";
    h.engine().removeObserver(&made);
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

}  // namespace

// SPDX-License-Identifier: MIT
// "MapShadows": the number-to-shadow puzzle. A meadow, the controller with its two templates
// (the number piece and its shadow), the sparkles of a snap, the star that celebrates a won
// game, and the corner buttons: home, play again, and the number order.
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "game/app/asset_family.h"
#include "game/app/frame.h"
#include "game/app/recipes.h"
#include "game/presentation/drag_piece.h"
#include "game/presentation/sparkles.h"
#include "game/presentation/tap_sparkles.h"
#include "game/puzzle/celebration.h"
#include "game/puzzle/controller.h"
#include "game/puzzle/draggable.h"
#include "game/puzzle/order_button.h"
#include "game/puzzle/puzzle_scene.h"

namespace game::scenes {

namespace {

using recipes::Place;

// A view taller than the menu's: the top row of a four-piece game stands at 4.75 and a
// resting piece reaches about 1.1 units above its centre, and above the highest shadows on
// the right there must be room for the corner buttons on every screen shape (800 x 480 is
// the tightest); wide screens keep this height.
constexpr float kViewHalfHeight = 6.2f;
// Pieces rest a little smaller than their shadows and grow to cover them when picked up. As
// big as the four-piece column allows (rows 2.5 apart): small fingers need large pieces.
constexpr float kPieceRestScale = 0.85f;
constexpr float kPieceHeldScale = 1.05f;
// Local units, so 1.19 at rest: wider than the digit, short of touching the next row.
constexpr float kPieceTouchRadius = 1.4f;
constexpr int kShadowOrder = 0;
constexpr int kPieceOrder = 1;  // 3 while held, 2 once dropped
constexpr int kSparkleOrder = 5;
constexpr int kCelebrationOrder = 10;
constexpr int kTapSparkleOrder = 11;  // a tap's glint shows over the star too
// Behind the placed pieces (2), in front of the hidden shadows: confetti never hides a digit.
constexpr int kConfettiOrder = 1;

// What the scene loads; the asset lists below are made from these.
constexpr const char* kBackground = "bg/puzzle";
constexpr const char* kBigStar = "fx/big_star";
constexpr const char* kHomeSprite = "ui/btn_home";
constexpr const char* kReplaySprite = "ui/btn_replay";
constexpr const char* kOrderRandomSprite = "ui/order_random";
constexpr const char* kOrderSequenceSprite = "ui/order_sequence";
constexpr const char* kFanfare = "sfx/celebrate";
const AssetFamily kConfetti{"fx/confetti_", 4};
const AssetFamily kAppearClips{"sfx/appear_", 4};
const AssetFamily kWrongClips{"sfx/wrong_", 3};
// The controller draws one praise clip a game.
const AssetFamily kPraiseClips{"appreciate/appreciate_", 22};

// The calm meadow of the puzzle: the sun peeping in at the top left corner, away from the
// corner buttons, two pale clouds high up, and the trees, bushes and flowers low at the
// sides, under the pieces' column and the shadows.
const std::vector<recipes::Prop> kScenery{
    {"bg/sun", {0, 1}, {0.3f, -0.3f}, 0.8f, 0},
    {"bg/cloud_1", {0.3f, 1}, {0, -0.8f}, 0.9f, 1},
    {"bg/cloud_2", {0.72f, 1}, {0, -1.9f}, 0.75f, 1},
    {"bg/tree_round", {1, 0}, {-1.0f, 2.5f}, 0.75f, 2},
    {"bg/tree_pine", {1, 0}, {-2.2f, 2.3f}, 0.55f, 2},
    {"bg/bush", {0, 0}, {0.7f, 1.9f}, 0.8f, 3},
    {"bg/bush", {0.62f, 0}, {0, 1.8f}, 0.7f, 3},
    {"bg/flower_1", {0.22f, 0}, {0, 1.75f}, 1, 4},
    {"bg/flower_3", {0.45f, 0}, {0, 1.7f}, 1, 4},
    {"bg/flower_4", {0.8f, 0}, {0, 1.75f}, 1, 4},
};

// The number piece: dressed by the controller with the number's sprite, name and voice
// before each copy.
engine::ObjectHandle pieceTemplate(engine::ObjectHandle sparkles) {
    engine::ObjectHandle o = engine::createTemplate("Piece");
    o->setLocalScale({kPieceRestScale, kPieceRestScale, 1});
    o->addComponent<engine::SpriteRenderer>().sortingOrder = kPieceOrder;
    o->addComponent<engine::AudioSource>();
    o->addComponent<engine::CircleCollider2D>().radius = kPieceTouchRadius;
    o->addComponent<DragPiece>();
    auto& piece = o->addComponent<Draggable>();
    piece.sparkles = sparkles;
    piece.wrongSnapClips = loadEffects(kWrongClips);
    piece.scaleFrom = kPieceRestScale;
    piece.scaleTo = kPieceHeldScale;
    return o;
}

// The shadow: the same size as a held piece, so a placed piece covers it.
engine::ObjectHandle shadowTemplate() {
    engine::ObjectHandle o = engine::createTemplate("Shadow");
    o->setLocalScale({kPieceHeldScale, kPieceHeldScale, 1});
    o->addComponent<engine::SpriteRenderer>().sortingOrder = kShadowOrder;
    o->addComponent<engine::AudioSource>();
    return o;
}

engine::ParticleSystem& confetti(engine::ObjectHandle parent, int n) {
    engine::ObjectHandle o = engine::createObject("Confetti" + std::to_string(n), parent);
    auto& p = o->addComponent<engine::ParticleSystem>();
    // Keeps coming for the whole celebration: a burst, then a steady fountain.
    p.loop = true;
    p.duration = 2.5f;
    p.burstCount = 18;
    p.emissionRate = 6;
    p.startLifetime = 3.2f;
    p.startSpeedMin = 5;
    p.startSpeedMax = 9;
    p.spreadAngle = 110;
    p.startSize = 0.5f;
    p.gravityModifier = 0.45f;
    p.endColor = {1, 1, 1, 0.2f};
    p.sprite = engine::Sprite::load(kConfetti.path(n - 1));
    p.sortingOrder = kConfettiOrder;
    return p;
}

// "Completion", hidden until the game is won: the big smiling star finds room beside the
// placed digits, grows in with a fanfare and dances while confetti fountains out of it; a
// tap anywhere meanwhile makes a small burst of sparkles and a soft glint where it lands.
engine::ObjectHandle completion() {
    engine::ObjectHandle o = engine::createObject("Completion");
    o->setPosition({1.5f, 0.3f, -2});
    o->setLocalScale({1.4f, 1.4f, 1});
    auto& star = o->addComponent<engine::SpriteRenderer>();
    star.sprite = engine::Sprite::load(kBigStar);
    star.sortingOrder = kCelebrationOrder;
    o->addComponent<Celebration>();
    // While the game is won and the scene waits for its reload, every tap still gets a glint.
    o->addComponent<TapSparkles>().burst = tapSparklesTemplate(kTapSparkleOrder);
    auto& fanfare = o->addComponent<engine::AudioSource>();
    fanfare.clip = engine::AudioClip::loadEffect(kFanfare);
    fanfare.playOnAwake = true;
    for (int n = 1; n <= 4; ++n) confetti(o, n);
    o->setActive(false);
    return o;
}

// "PuzzleMenu", top right: home in the corner, play again beside it and the number order
// under it. An L and not a row: a row of three reaches over the highest shadows on the right
// of a 5:3 screen. The controller hides it for the first second or two of a game.
engine::ObjectHandle menuGroup(const GameExits& exits) {
    engine::ObjectHandle ui = recipes::canvas("PuzzleMenu", 1);
    constexpr float size = 112, gap = 14, margin = 14;
    // Centred pivots, so the squash of a press stays centred on the button.
    auto at = [&](int left, int down) {
        float step = size + gap;
        return Place{{1, 1},
                     {-margin - size / 2 - static_cast<float>(left) * step, -margin - size / 2 - static_cast<float>(down) * step},
                     {size, size}};
    };
    recipes::pictureButton(ui, "HomeButton", kHomeSprite, at(0, 0), [exits] { exits.toMenu(); });
    recipes::pictureButton(ui, "ReplayButton", kReplaySprite, at(1, 0), [exits] { exits.nextGame(); });
    engine::ObjectHandle order = recipes::pictureButton(ui, "OrderButton", kOrderSequenceSprite, at(0, 1), [ui] {
        ui->child("OrderButton")->require<OrderButton>().ToggleMode();
    });
    auto& mode = order->addComponent<OrderButton>();
    mode.modeBtnImage = order->require<engine::Image>().handle<engine::Image>();
    mode.randomSprite = engine::Sprite::load(kOrderRandomSprite);
    mode.sequenceSprite = engine::Sprite::load(kOrderSequenceSprite);
    mode.exits = exits;
    return ui;
}

void build() {
    engine::Handle<engine::Camera> cam = recipes::mainCamera(kViewHalfHeight);
    recipes::fittedBackground(kBackground, cam);
    recipes::scenery(kScenery);

    GameExits exits = gameExits();

    engine::ObjectHandle o = engine::createObject("Controller");
    auto& source = o->addComponent<engine::AudioSource>();
    auto& controller = o->addComponent<Controller>();
    controller.mainObj = pieceTemplate(sparklesTemplate(kSparkleOrder));
    controller.targetObj = shadowTemplate();
    controller.trigger = completion();
    controller.audioSource = source.handle<engine::AudioSource>();
    controller.instaClips = loadEffects(kAppearClips);
    controller.menuButtons = menuGroup(exits);
}

}  // namespace

engine::SceneDef puzzleScene() {
    engine::SceneDef def{"",
                         build,
                         {kBackground, kBigStar, kHomeSprite, kReplaySprite, kOrderRandomSprite, kOrderSequenceSprite},
                         {recipes::kClickSound, kFanfare, sparkleSound(), tapSparkleSound()}};
    def.sprites.insert(def.sprites.end(), sparkleSprites().begin(), sparkleSprites().end());
    addPaths(def.sprites, {kConfetti});
    addPaths(def.sounds, {kAppearClips, kWrongClips, kPraiseClips});
    for (const std::string& sprite : recipes::spritesOf(kScenery)) def.sprites.push_back(sprite);
    return def;
}

}  // namespace game::scenes

// SPDX-License-Identifier: MIT
// "CountScene": the counting game. A meadow; nine groups of objects placed by hand (group n
// holds n objects named item_1 … item_n, all hidden until their game); four answer boards
// board_1 … board_4, each with its number label; the counting controller on the main camera;
// and the home button, top right (the back key does the same).
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/app/asset_family.h"
#include "game/app/frame.h"
#include "game/app/recipes.h"
#include "game/counting/count_controller.h"
#include "game/counting/count_layout.h"
#include "game/counting/count_object.h"
#include "game/counting/count_option.h"
#include "game/counting/count_scene.h"
#include "game/presentation/sparkles.h"

namespace game::scenes {

namespace {

using recipes::Place;

// A numbered family of resources: prefix + first … prefix + (first + count − 1).
constexpr char kBackground[] = "bg/count";
constexpr char kHomeSprite[] = "ui/btn_home";
const AssetFamily kObjectSprites{"count/objects/", 5, 0};
const AssetFamily kSplashSprites{"count/splashed/", 5, 0};
const AssetFamily kBoardSprites{"count/board_", 4, 1};
const AssetFamily kAppearClips{"sfx/appear_", 4, 1};
const AssetFamily kWrongClips{"sfx/wrong_", 3, 1};
const AssetFamily kSplashClips{"sfx/splash_", 3, 1};
const AssetFamily kMaleVoices{"voices/male/", 9, 1};
const AssetFamily kFemaleVoices{"voices/female/", 9, 1};
const AssetFamily kPraiseClips{kPraiseClipPrefix, kPraiseClipCount, 1};

constexpr float kViewHalfHeight = 5;
constexpr float kObjectPixelsPerUnit = 160 / count_layout::kObjectSize;  // the pictures are 160 pixels
constexpr int kBoardOrder = 0;
constexpr int kLabelOrder = 1;
constexpr int kSparkleOrder = 3;  // over the board and its label (the glow just behind)
constexpr float kLabelFontSize = 130;  // reference pixels: 1.3 units on the 2.2-unit board

// Group n: its objects item_1 … item_n under "Group_n", hidden and not tappable until their
// game shows them.
std::vector<engine::ObjectHandle> group(int n, const engine::Sprite& picture) {
    engine::ObjectHandle root = engine::createObject("Group_" + std::to_string(n));
    std::vector<engine::ObjectHandle> out;
    int k = 0;
    for (engine::Vec2 at : count_layout::groupPlaces(n)) {
        engine::ObjectHandle o = engine::createObject("item_" + std::to_string(++k), root);
        o->setPosition({at.x, at.y, 0});
        o->addComponent<engine::SpriteRenderer>().sprite = picture;
        auto& box = o->addComponent<engine::BoxCollider2D>();
        box.size = {count_layout::kObjectSize, count_layout::kObjectSize};
        box.setEnabled(false);
        o->addComponent<CountObjectScript>();
        o->setActive(false);
        out.push_back(o);
    }
    return out;
}

// Board i (from 1): its picture, its tap area and its number label ("board_i_label"), hidden
// until its game shows it. The board is its own option object.
engine::ObjectHandle board(int i) {
    engine::ObjectHandle o = engine::createObject("board_" + std::to_string(i));
    o->setPosition({count_layout::kBoardX[static_cast<size_t>(i - 1)], count_layout::kBoardY, 0});
    auto& picture = o->addComponent<engine::SpriteRenderer>();
    picture.sprite = engine::Sprite::load(kBoardSprites.path(i - 1), count_layout::kBoardPixelsPerUnit);
    picture.sortingOrder = kBoardOrder;
    o->addComponent<engine::BoxCollider2D>().size = picture.sprite.size();
    auto& option = o->addComponent<CountOptionScript>();
    option.parentBoard = o;

    engine::ObjectHandle l = engine::createObject(o->name() + "_label", o);
    l->setLocalPosition({0, 0.04f, 0});
    auto& label = l->addComponent<engine::Text>();
    label.sizeDelta = {190, 170};
    label.fontSize = kLabelFontSize;
    label.color = recipes::kInk;
    label.sortingOrder = kLabelOrder;
    o->setActive(false);
    return o;
}

void homeButton(const GameExits& exits) {
    engine::ObjectHandle ui = recipes::canvas("CountMenu", 1);
    constexpr float size = 88, margin = 14;
    recipes::pictureButton(ui, "HomeButton", kHomeSprite, Place{{1, 1}, {-margin, -margin}, {size, size}, {1, 1}},
                           [exits] { exits.toMenu(); });
}

void build() {
    engine::Handle<engine::Camera> cam = recipes::mainCamera(kViewHalfHeight);
    recipes::fittedBackground(kBackground, cam);

    homeButton(gameExits());

    engine::GameObject& camera = cam->gameObject();
    auto& source = camera.addComponent<engine::AudioSource>();
    auto& controller = camera.addComponent<CountControllerScript>();
    controller.audioSource = source.handle<engine::AudioSource>();
    controller.objectSprites = loadSprites(kObjectSprites, kObjectPixelsPerUnit);
    controller.objectSplashSprites = loadSprites(kSplashSprites, kObjectPixelsPerUnit);
    controller.instaClips = loadEffects(kAppearClips);
    controller.wrongClips = loadEffects(kWrongClips);
    controller.numberClips_male = loadVoices(kMaleVoices);
    controller.numberClips_female = loadVoices(kFemaleVoices);
    controller.fruitSplashClips = loadEffects(kSplashClips);
    controller.sparkles = sparklesTemplate(kSparkleOrder);

    std::vector<engine::ObjectHandle>* groups[] = {
        &controller.countObjects_1, &controller.countObjects_2, &controller.countObjects_3,
        &controller.countObjects_4, &controller.countObjects_5, &controller.countObjects_6,
        &controller.countObjects_7, &controller.countObjects_8, &controller.countObjects_9};
    for (int n = 1; n <= 9; ++n) *groups[n - 1] = group(n, controller.objectSprites.front());
    for (int i = 1; i <= 4; ++i) {
        engine::ObjectHandle b = board(i);
        controller.optionBoardObjects.push_back(b);
        controller.optionObjects.push_back(b);
    }
}

}  // namespace

engine::SceneDef countScene() {
    engine::SceneDef def{"", build, {kBackground, kHomeSprite}, {recipes::kClickSound, sparkleSound()}};
    def.sprites.insert(def.sprites.end(), sparkleSprites().begin(), sparkleSprites().end());
    addPaths(def.sprites, {kObjectSprites, kSplashSprites, kBoardSprites});
    addPaths(def.sounds, {kAppearClips, kWrongClips, kSplashClips, kMaleVoices, kFemaleVoices, kPraiseClips});
    return def;
}

}  // namespace game::scenes

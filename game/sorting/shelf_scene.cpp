// SPDX-License-Identifier: MIT
// The shelf sorting game: a meadow, a long wooden shelf with three boards standing on it,
// each with a big number, and above them three groups of pictures ("item_1" to "item_3") to
// drag onto the board with their count ("shelf_1" to "shelf_3"; item i belongs to board i
// wherever the shuffle puts it). Home and play again sit in the top right corner.
#include <array>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/app/frame.h"
#include "game/app/recipes.h"
#include "game/presentation/drag_piece.h"
#include "game/presentation/sparkles.h"
#include "game/sorting/draggable_sorting.h"
#include "game/sorting/shelf_controller.h"
#include "game/sorting/shelf_scene.h"

namespace game::scenes {

namespace {

using recipes::Place;

const std::string kBackground = "bg/shelf";
const std::string kShelfSprite = "shelf/shelf";
const std::string kBoardSprite = "shelf/board";
const std::string kPicturesPrefix = "count/objects/";  // 0 to 4
constexpr int kPictureCount = 5;
const std::string kHomeButton = "ui/btn_home";
const std::string kReplayButton = "ui/btn_replay";
const std::string kSnapClip = "sfx/snap";
const std::string kPickUpClip = "sfx/pickup";
const std::string kEncouragePrefix = "encourage/encourage_";  // 1 to 8
constexpr int kEncourageCount = 8;
const std::string kAppreciatePrefix = "appreciate/appreciate_";  // 1 to 22
constexpr int kAppreciateCount = 22;
const std::string kFemaleVoicePrefix = "voices/female/";  // the numbers the items say

constexpr int kItems = 3;
constexpr int kSlots = 5;

// The columns of the items and boards, the row the items rest in and the row they land in.
// A view at least 16.6 units wide holds three five-picture rows; the top right corner is kept
// for the buttons, the bottom for the banner.
constexpr std::array<float, kItems> kColumns{-5.45f, 0, 5.45f};
constexpr float kItemRow = 2.5f;
constexpr float kLandingRow = -0.55f;
// Pictures of 1.09 units, 1.04 apart (the artwork has a margin): big enough for a small finger;
// a group of five is 5.3 wide.
constexpr float kPictureScale = 0.68f;
constexpr float kSlotSpacing = 1.04f;
// The slots from the middle outwards, so that any count is one unbroken row about the centre.
constexpr std::array<float, kSlots> kSlotSteps{0, 1, -1, 2, -2};
// The whole row and a margin: a press anywhere on a group picks it up.
constexpr float kItemTouchWidth = 5.5f, kItemTouchHeight = 1.6f;

// The board stands below its landing spot, the number in its round plate: a placed group sits
// on top of the plate with the number still in view, and the plate's centre is within snapping
// reach of the spot, so a group dropped right on the number is placed too.
constexpr float kBoardScale = 1.05f;
constexpr float kBoardBelowLanding = 0.95f;
constexpr float kNumberFontSize = 92;
constexpr float kShelfScale = 0.89f;
constexpr float kShelfRow = kLandingRow - kBoardBelowLanding - 1.62f;

constexpr int kShelfOrder = 0;
constexpr int kBoardOrder = 1;
constexpr int kNumberOrder = 2;
constexpr int kPictureOrder = 4;   // 9 once placed
constexpr int kSparkleOrder = 11;  // in front of placed pictures

std::vector<std::string> numbered(const std::string& prefix, int from, int to) {
    std::vector<std::string> out;
    for (int n = from; n <= to; ++n) out.push_back(prefix + std::to_string(n));
    return out;
}

std::vector<engine::Sprite> pictures() {
    std::vector<engine::Sprite> out;
    for (const std::string& p : numbered(kPicturesPrefix, 0, kPictureCount - 1)) out.push_back(engine::Sprite::load(p));
    return out;
}

// "item_i": five empty picture slots in a row; the controller fills as many as its number.
engine::ObjectHandle item(int i, engine::ObjectHandle sparkles) {
    engine::ObjectHandle o = engine::createObject("item_" + std::to_string(i));
    o->setPosition({kColumns[static_cast<size_t>(i - 1)], kItemRow, 0});
    auto& touch = o->addComponent<engine::BoxCollider2D>();
    touch.size = {kItemTouchWidth, kItemTouchHeight};
    o->addComponent<DragPiece>();
    auto& drag = o->addComponent<DraggableSorting>();
    drag.sparkles = sparkles;
    drag.objectClip = engine::AudioClip::loadEffect(kSnapClip);
    drag.pickUpClip = engine::AudioClip::loadEffect(kPickUpClip);
    for (int k = 0; k < kSlots; ++k) {
        engine::ObjectHandle slot = engine::createObject("slot_" + std::to_string(k + 1), o);
        slot->setLocalPosition({kSlotSteps[static_cast<size_t>(k)] * kSlotSpacing, 0, 0});
        slot->setLocalScale({kPictureScale, kPictureScale, 1});
        slot->addComponent<engine::SpriteRenderer>().sortingOrder = kPictureOrder;
    }
    return o;
}

// "shelf_i": the landing spot, with the board standing below it and its number label.
engine::ObjectHandle board(int i, engine::Handle<engine::Text>& number) {
    engine::ObjectHandle o = engine::createObject("shelf_" + std::to_string(i));
    o->setPosition({kColumns[static_cast<size_t>(i - 1)], kLandingRow, 0});
    engine::ObjectHandle plank = engine::createObject("Board", o);
    plank->setLocalPosition({0, -kBoardBelowLanding, 0});
    plank->setLocalScale({kBoardScale, kBoardScale, 1});
    auto& art = plank->addComponent<engine::SpriteRenderer>();
    art.sprite = engine::Sprite::load(kBoardSprite);
    art.sortingOrder = kBoardOrder;
    engine::ObjectHandle label = engine::createObject("Number", o);
    label->setLocalPosition({0, -kBoardBelowLanding + 0.06f, 0});
    auto& text = label->addComponent<engine::Text>();
    text.sizeDelta = {140, 120};
    text.fontSize = kNumberFontSize;
    text.color = recipes::kInk;
    text.sortingOrder = kNumberOrder;
    number = text.handle<engine::Text>();
    return o;
}

// "ShelfMenu", top right: home and play again.
void cornerButtons(const GameExits& exits) {
    engine::ObjectHandle ui = recipes::canvas("ShelfMenu", 1);
    constexpr float size = 88, gap = 14, margin = 14;
    auto at = [&](int fromRight) {
        return Place{{1, 1}, {-margin - static_cast<float>(fromRight) * (size + gap), -margin}, {size, size}, {1, 1}};
    };
    recipes::pictureButton(ui, "HomeButton", kHomeButton, at(0), [exits] { exits.toMenu(); });
    recipes::pictureButton(ui, "ReplayButton", kReplayButton, at(1), [exits] { exits.nextGame(); });
}

void build() {
    engine::Handle<engine::Camera> cam = recipes::mainCamera();
    cam->gameObject().addComponent<engine::AudioSource>();  // the items' sound at a snap
    recipes::fittedBackground(kBackground, cam);

    cornerButtons(gameExits());

    engine::ObjectHandle shelf = engine::createObject("Shelf");
    shelf->setPosition({0, kShelfRow, 0});
    shelf->setLocalScale({kShelfScale, kShelfScale, 1});
    auto& wood = shelf->addComponent<engine::SpriteRenderer>();
    wood.sprite = engine::Sprite::load(kShelfSprite);
    wood.sortingOrder = kShelfOrder;
    auto& controller = shelf->addComponent<ShelfController>();

    engine::ObjectHandle sparkles = sparklesTemplate(kSparkleOrder);
    for (int i = 1; i <= kItems; ++i) {
        engine::Handle<engine::Text> number;
        controller.containers.push_back(board(i, number));
        controller.containerText.push_back(number);
        controller.numberObjects.push_back(item(i, sparkles));
    }
    controller.fillObjects = pictures();
}

}  // namespace

engine::SceneDef shelfScene() {
    engine::SceneDef def{"", build, {kBackground, kShelfSprite, kBoardSprite, kHomeButton, kReplayButton},
                         {kSnapClip, kPickUpClip, recipes::kClickSound, sparkleSound()}};
    for (const std::string& s : sparkleSprites()) def.sprites.push_back(s);
    for (const std::string& p : numbered(kPicturesPrefix, 0, kPictureCount - 1)) def.sprites.push_back(p);
    for (const std::string& p : numbered(kEncouragePrefix, 1, kEncourageCount)) def.sounds.push_back(p);
    for (const std::string& p : numbered(kAppreciatePrefix, 1, kAppreciateCount)) def.sounds.push_back(p);
    for (const std::string& p : numbered(kFemaleVoicePrefix, 1, kSlots)) def.sounds.push_back(p);
    return def;
}

}  // namespace game::scenes

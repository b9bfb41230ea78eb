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
#include "game/app/menu_buttons.h"
#include "game/app/recipes.h"
#include "game/counting/count_controller.h"
#include "game/counting/count_layout.h"
#include "game/counting/count_object.h"
#include "game/counting/count_option.h"
#include "game/counting/count_scene.h"

namespace game::scenes {

namespace {

using recipes::Place;

// A numbered family of resources: prefix + first … prefix + (first + count − 1).
struct Family {
    const char* prefix;
    int first;
    int count;
    std::string path(int k) const { return prefix + std::to_string(first + k); }
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (int k = 0; k < count; ++k) out.push_back(path(k));
        return out;
    }
};

constexpr char kBackground[] = "bg/count";
constexpr char kHomeSprite[] = "ui/btn_home";
constexpr char kClickClip[] = "sfx/click";  // the home button's click (MenuButtons)
constexpr Family kObjectSprites{"count/objects/", 0, 5};
constexpr Family kSplashSprites{"count/splashed/", 0, 5};
constexpr Family kBoardSprites{"count/board_", 1, 4};
constexpr Family kAppearClips{"sfx/appear_", 1, 4};
constexpr Family kWrongClips{"sfx/wrong_", 1, 3};
constexpr Family kSplashClips{"sfx/splash_", 1, 3};
constexpr Family kMaleVoices{"voices/male/", 1, 9};
constexpr Family kFemaleVoices{"voices/female/", 1, 9};
constexpr Family kPraiseClips{kPraiseClipPrefix, 1, kPraiseClipCount};

constexpr float kViewHalfHeight = 5;
constexpr float kObjectPixelsPerUnit = 160 / count_layout::kObjectSize;  // the pictures are 160 pixels
constexpr int kBoardOrder = 0;
constexpr int kLabelOrder = 1;
constexpr float kLabelFontSize = 130;  // reference pixels: 1.3 units on the 2.2-unit board

std::vector<engine::Sprite> sprites(const Family& f, float pixelsPerUnit = 100) {
    std::vector<engine::Sprite> out;
    for (const std::string& p : f.paths()) out.push_back(engine::Sprite::load(p, pixelsPerUnit));
    return out;
}

// Voices are essential; a sound effect that cannot be decoded is skipped.
std::vector<engine::AudioClip> clips(const Family& f, bool effects = true) {
    std::vector<engine::AudioClip> out;
    for (const std::string& p : f.paths())
        out.push_back(effects ? engine::AudioClip::loadEffect(p) : engine::AudioClip::load(p));
    return out;
}

// Group n: its objects item_1 … item_n under "Group_n", hidden and not tappable until their
// game shows them.
std::vector<engine::ObjectHandle> group(int n, engine::Handle<CountControllerScript> controller,
                                        const engine::Sprite& picture) {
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
        o->addComponent<CountObjectScript>().controllerScript = controller;
        o->setActive(false);
        out.push_back(o);
    }
    return out;
}

// Board i (from 1): its picture, its tap area and its number label ("board_i_label"), hidden
// until its game shows it. The board is its own option object.
engine::ObjectHandle board(int i, engine::Handle<CountControllerScript> controller) {
    engine::ObjectHandle o = engine::createObject("board_" + std::to_string(i));
    o->setPosition({count_layout::kBoardX[static_cast<size_t>(i - 1)], count_layout::kBoardY, 0});
    auto& picture = o->addComponent<engine::SpriteRenderer>();
    picture.sprite = engine::Sprite::load(kBoardSprites.path(i - 1), count_layout::kBoardPixelsPerUnit);
    picture.sortingOrder = kBoardOrder;
    o->addComponent<engine::BoxCollider2D>().size = picture.sprite.size();
    auto& option = o->addComponent<CountOptionScript>();
    option.parentBoard = o;
    option.controllerScript = controller;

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

void homeButton(engine::Handle<MenuButtons> buttons) {
    engine::ObjectHandle ui = recipes::canvas("CountMenu", 1);
    constexpr float size = 88, margin = 14;
    recipes::pictureButton(ui, "HomeButton", kHomeSprite, Place{{1, 1}, {-margin, -margin}, {size, size}, {1, 1}},
                           [buttons] { buttons->LoadMenuScene(); });
}

void build() {
    engine::Handle<engine::Camera> cam = recipes::mainCamera(kViewHalfHeight);
    recipes::fittedBackground(kBackground, cam);

    engine::Handle<MenuButtons> buttons = recipes::menuButtons();
    recipes::backToMenu(buttons);
    homeButton(buttons);

    engine::GameObject& camera = cam->gameObject();
    auto& source = camera.addComponent<engine::AudioSource>();
    auto& controller = camera.addComponent<CountControllerScript>();
    engine::Handle<CountControllerScript> handle = controller.handle<CountControllerScript>();
    controller.audioSource = source.handle<engine::AudioSource>();
    controller.objectSprites = sprites(kObjectSprites, kObjectPixelsPerUnit);
    controller.objectSplashSprites = sprites(kSplashSprites, kObjectPixelsPerUnit);
    controller.instaClips = clips(kAppearClips);
    controller.wrongClips = clips(kWrongClips);
    controller.numberClips_male = clips(kMaleVoices, false);
    controller.numberClips_female = clips(kFemaleVoices, false);
    controller.fruitSplashClips = clips(kSplashClips);

    std::vector<engine::ObjectHandle>* groups[] = {
        &controller.countObjects_1, &controller.countObjects_2, &controller.countObjects_3,
        &controller.countObjects_4, &controller.countObjects_5, &controller.countObjects_6,
        &controller.countObjects_7, &controller.countObjects_8, &controller.countObjects_9};
    for (int n = 1; n <= 9; ++n) *groups[n - 1] = group(n, handle, controller.objectSprites.front());
    for (int i = 1; i <= 4; ++i) {
        engine::ObjectHandle b = board(i, handle);
        controller.optionBoardObjects.push_back(b);
        controller.optionObjects.push_back(b);
    }
}

}  // namespace

engine::SceneDef countScene() {
    engine::SceneDef def{"", build, {kBackground, kHomeSprite}, {kClickClip}};
    for (const Family* f : {&kObjectSprites, &kSplashSprites, &kBoardSprites})
        for (const std::string& p : f->paths()) def.sprites.push_back(p);
    for (const Family* f : {&kAppearClips, &kWrongClips, &kSplashClips, &kMaleVoices, &kFemaleVoices, &kPraiseClips})
        for (const std::string& p : f->paths()) def.sounds.push_back(p);
    return def;
}

}  // namespace game::scenes

// SPDX-License-Identifier: MIT
#include "game/app/recipes.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "game/app/button_bounce.h"
#include "game/app/press_shield.h"
#include "game/app/settle.h"
#include "game/ads/display_ads.h"
#include "game/presentation/screen_fitting.h"
#include "game/presentation/view_anchor.h"

namespace game::recipes {

namespace {

engine::ObjectHandle backgroundObject(const std::string& sprite) {
    engine::ObjectHandle bg = engine::createObject("Background");
    // The camera of mainCamera stands at z -10 and looks towards +z, so this lies 20 units ahead
    // of it, one unit behind the props that scenery puts at z 9.
    bg->setPosition({0, 0, 10});
    auto& renderer = bg->addComponent<engine::SpriteRenderer>();
    renderer.sprite = engine::Sprite::load(sprite);
    renderer.sortingOrder = kBackgroundOrder;
    return bg;
}

// Common base of picture, label and the button's hit margin: makes a child of parent, adds the
// component and copies the place into it. The reference returned is to the component on the new
// object, for the caller to finish its looks.
template <class Element>
Element& element(engine::ObjectHandle parent, const std::string& name, const Place& place) {
    engine::ObjectHandle o = engine::createObject(name, parent);
    auto& e = o->addComponent<Element>();
    e.setAnchor(place.anchor);
    e.anchoredPosition = place.position;
    e.sizeDelta = place.size;
    e.pivot = place.pivot;
    return e;
}

}  // namespace

engine::Handle<engine::Camera> mainCamera(float halfHeight, engine::Color clear) {
    engine::ObjectHandle o = engine::createObject("Main Camera");
    o->setPosition({0, 0, -10});
    auto& cam = o->addComponent<engine::Camera>();
    cam.orthographicSize = halfHeight;
    cam.background = clear;
    return cam.handle<engine::Camera>();
}

engine::ObjectHandle fittedBackground(const std::string& sprite, engine::Handle<engine::Camera> camera) {
    engine::ObjectHandle bg = backgroundObject(sprite);
    // The resizing component goes on the camera's object, not on the background, so the camera
    // must exist before this is called.
    camera->gameObject().addComponent<CameraResize>().background = bg;
    return bg;
}

engine::ObjectHandle stretchedBackground(const std::string& sprite) {
    engine::ObjectHandle bg = backgroundObject(sprite);
    bg->addComponent<BackgroundResize>();
    return bg;
}

engine::ObjectHandle scenery(const std::vector<Prop>& props) {
    engine::ObjectHandle root = engine::createObject("Scenery");
    int n = 0;
    for (const Prop& p : props) {
        // The running number tells props with the same sprite apart: in the meadow the two bushes
        // become "bg/bush#8" and "bg/bush#9".
        engine::ObjectHandle o = engine::createObject(p.sprite + "#" + std::to_string(++n), root);
        o->setPosition({0, 0, 9});
        o->setLocalScale({p.scale, p.scale, 1});
        auto& renderer = o->addComponent<engine::SpriteRenderer>();
        renderer.sprite = engine::Sprite::load(p.sprite);
        // A bush of order 3 gets -90 + 3 = -87, in front of the trees at -88. Orders must stay
        // above -10, or a prop would no longer sort in front of the background at -100.
        renderer.sortingOrder = kSceneryOrder + p.order;
        auto& anchor = o->addComponent<ViewAnchor>();
        anchor.viewport = p.viewport;
        anchor.offset = p.offset;
    }
    return root;
}

const std::vector<Prop>& meadowScenery() {
    // Built on the first call and shared afterwards. Each row follows the field order of Prop:
    // sprite, viewport, offset, scale, order. Props at the sides hang from a corner of the view
    // with an offset pointing inwards, so they keep to their edge at any width: the sun sits 1.2
    // right of the top left corner and 1.1 below it.
    static const std::vector<Prop> props{
        {"bg/sun", {0, 1}, {1.2f, -1.1f}, 0.8f, 0},
        {"bg/cloud_1", {0.35f, 1}, {0, -0.9f}, 0.9f, 1},
        {"bg/cloud_2", {0.62f, 1}, {0, -1.6f}, 0.75f, 1},
        {"bg/cloud_3", {0.88f, 1}, {0, -1.1f}, 0.8f, 1},
        {"bg/tree_round", {0, 0}, {0.9f, 2.4f}, 0.8f, 2},
        {"bg/tree_round", {1, 0}, {-0.9f, 2.4f}, 0.8f, 2},
        {"bg/tree_pine", {1, 0}, {-2.1f, 2.2f}, 0.55f, 2},
        {"bg/bush", {0, 0}, {2.1f, 1.8f}, 0.8f, 3},
        {"bg/bush", {1, 0}, {-3.2f, 1.8f}, 0.7f, 3},
        {"bg/flower_1", {0.25f, 0}, {0, 1.7f}, 1, 4},
        {"bg/flower_2", {0.5f, 0}, {0, 1.65f}, 1, 4},
        {"bg/flower_4", {0.75f, 0}, {0, 1.7f}, 1, 4},
    };
    return props;
}

// Keeps the order of first appearance and drops repeats: the meadow's twelve props give ten paths,
// since the round tree and the bush each occur twice.
std::vector<std::string> spritesOf(const std::vector<Prop>& props) {
    std::vector<std::string> out;
    for (const Prop& p : props)
        if (std::find(out.begin(), out.end(), p.sprite) == out.end()) out.push_back(p.sprite);
    return out;
}

engine::ObjectHandle canvas(const std::string& name, int sortingOrder) {
    engine::ObjectHandle o = engine::createObject(name);
    auto& c = o->addComponent<engine::Canvas>();
    c.referenceResolution = {1280, 800};
    c.matchWidthOrHeight = 0.5f;
    c.sortingOrder = sortingOrder;
    return o;
}

void dimBeyondView(engine::ObjectHandle dim, const std::string& name) {
    // In views: more than any bar of a window of 16 to 7680 pixels a side.
    constexpr float kBeyondView = 10000;
    auto& beyond = engine::createObject(name, dim)->addComponent<engine::Image>();
    // Anchors are fractions of the dim's own rectangle, so this child spans 20001 times its width
    // and height with the dim in the middle; the zero sizeDelta adds nothing to that.
    beyond.anchorMin = {-kBeyondView, -kBeyondView};
    beyond.anchorMax = {1 + kBeyondView, 1 + kBeyondView};
    beyond.sizeDelta = {0, 0};
    beyond.color = engine::Color::clear();
}

engine::ObjectHandle pressShield(int sortingOrder, const std::vector<engine::ObjectHandle>& dialogs) {
    engine::ObjectHandle root = canvas("PressShield", sortingOrder);
    auto& shield = root->addComponent<PressShield>();
    shield.dialogs = dialogs;
    // The catch is an object of its own below the root, so switching it off leaves the PressShield
    // on the root active and able to switch it on again.
    shield.catcher = engine::createObject("PressShieldCatch", root);
    auto& image = shield.catcher->addComponent<engine::Image>();
    image.stretch();
    image.color = {0, 0, 0, 0};
    // Off until PressShield::update first finds a dialog shown; from then on update alone switches
    // it.
    shield.catcher->setActive(false);
    // Called only when the shown state changes, not every frame. The banner comes back as soon as
    // the last dialog is gone, while the catch stays: with a dialog last seen at 10.0 s, presses
    // are held until 10.4 s. Without an ads instance nothing happens.
    shield.onDialogShown = [](bool shown) {
        if (!DisplayAds::instance) return;
        if (shown) DisplayAds::instance->HideAdmobBanner();
        else DisplayAds::instance->ShowAdmobBanner();
    };
    return root;
}

engine::Handle<engine::Image> picture(engine::ObjectHandle parent, const std::string& name, const std::string& sprite,
                                      const Place& place) {
    auto& image = element<engine::Image>(parent, name, place);
    image.sprite = engine::Sprite::load(sprite);
    image.preserveAspect = true;
    // A plain picture must not take taps meant for what lies behind it; pictureButton turns this
    // on again for its own.
    image.raycastTarget = false;
    return image.handle<engine::Image>();
}

engine::ObjectHandle pictureButton(engine::ObjectHandle parent, const std::string& name, const std::string& sprite,
                                   const Place& place, std::function<void()> onClick) {
    engine::Handle<engine::Image> image = picture(parent, name, sprite, place);
    image->raycastTarget = true;
    engine::ObjectHandle o = image->object();
    auto& button = o->addComponent<engine::Button>();
    // The settling test is made at the moment of the tap, not when the button is built, and covers
    // every action, not just the loads that MenuButtons::takeLoad guards. An empty onClick makes a
    // button that only squashes.
    button.onClick = [onClick = std::move(onClick)] {
        if (!settlingAfterLoad() && onClick) onClick();
    };
    // The squash is the press response; the picture keeps its colours.
    button.pressedTint = engine::Color::white();
    // pulseUntilPressed and pulseAgain require this component, so they work on the object returned
    // here and not on one made by picture.
    o->addComponent<ButtonBounce>();
    // An invisible margin taking presses for the button: a squashed button still catches the
    // release of a press that began on its rim.
    auto& hit = element<engine::Image>(o, name + "Hit", Place{{0.5f, 0.5f}, {0, 0}, place.size * ButtonBounce::kHitMargin});
    // Alpha 0 hides the margin, while raycastTarget still lets it take presses. It is a child
    // centred on the button, its size being the button's times kHitMargin.
    hit.color = {1, 1, 1, 0};
    hit.raycastTarget = true;
    return o;
}

void pulseUntilPressed(engine::ObjectHandle button, int swells) {
    button->require<ButtonBounce>().startPulse(swells);
}

void pulseAgain(engine::ObjectHandle button, int swells) {
    auto& bounce = button->require<ButtonBounce>();
    // While a pulse runs, the swells asked for are ignored: a repeated call neither lengthens nor
    // restarts it.
    if (!bounce.pulsing()) bounce.startPulse(swells);
}

template <class Label>
engine::Handle<Label> label(engine::ObjectHandle parent, const std::string& name, const std::string& text,
                            const Place& place, float fontSize, engine::Color color) {
    auto& l = element<Label>(parent, name, place);
    l.text = text;
    l.fontSize = fontSize;
    l.color = color;
    // The template keyword is needed because the type of l depends on Label; without it the <
    // would be read as less-than.
    return l.template handle<Label>();
}
// The body of label is in this source file, so other files can link only to the versions
// instantiated here. A label of a third type needs its own line.
template engine::Handle<engine::Text> label<engine::Text>(engine::ObjectHandle, const std::string&, const std::string&,
                                                          const Place&, float, engine::Color);
template engine::Handle<engine::RichText> label<engine::RichText>(engine::ObjectHandle, const std::string&,
                                                                  const std::string&, const Place&, float,
                                                                  engine::Color);

}  // namespace game::recipes

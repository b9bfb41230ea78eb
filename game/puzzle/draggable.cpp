#include "game/puzzle/draggable.h"

#include "engine/camera.h"
#include "engine/error.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "game/puzzle/controller.h"

namespace game {

namespace {

constexpr double kPressSeconds = 0.5;
constexpr double kFlyBackSeconds = 0.5;
constexpr double kSnapSeconds = 0.3;
constexpr float kSnapDistance = 1.0f;
constexpr int kOrderHeld = 3;
constexpr int kOrderDown = 2;

engine::TweenOptions over(double seconds, engine::Ease ease) {
    engine::TweenOptions o;
    o.duration = seconds;
    o.ease = ease;
    return o;
}

struct Intro {
    engine::Vec3 offset;
    double moveSeconds;
    engine::Ease moveEase;
    double turnSeconds;  // 0: no turn
    engine::Ease turnEase;
};

// By Controller::tweenType, 1 to 8: from ten units above, or five to the left.
constexpr Intro kIntros[] = {
    {{0, 10, 0}, 0.5, engine::Ease::ExpoOut, 0.5, engine::Ease::ExpoOut},
    {{0, 10, 0}, 1.0, engine::Ease::ElasticOut, 0, engine::Ease::ExpoOut},
    {{0, 10, 0}, 1.0, engine::Ease::ElasticOut, 1.0, engine::Ease::ElasticInOut},
    {{0, 10, 0}, 1.0, engine::Ease::ElasticOut, 1.0, engine::Ease::ElasticOut},
    {{-5, 0, 0}, 0.5, engine::Ease::ExpoOut, 0.5, engine::Ease::ExpoOut},
    {{-5, 0, 0}, 1.0, engine::Ease::ElasticInOut, 0, engine::Ease::ExpoOut},
    {{-5, 0, 0}, 1.0, engine::Ease::ElasticOut, 1.0, engine::Ease::ElasticInOut},
    {{-5, 0, 0}, 1.0, engine::Ease::ElasticOut, 0.5, engine::Ease::ExpoOut},
};

engine::Camera& mainCamera() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) throw engine::EngineError("a piece needs a main camera to follow the pointer");
    return *cam;
}

}  // namespace

std::string Draggable::shadowNameFor(const std::string& pieceName) {
    static const std::string clone = "(Clone)";
    std::string base = pieceName;
    for (size_t at = base.find(clone); at != std::string::npos; at = base.find(clone, at)) base.erase(at, clone.size());
    return base + "_shadow" + clone;
}

void Draggable::awake() {
    engine::Platform p = engine::input::platform();
    isTouchDevice = p == engine::Platform::Android || p == engine::Platform::IOS;
    initialPosition = gameObject().position();
}

void Draggable::start() {
    intro();
    snapped = false;
    sprite = gameObject().require<engine::SpriteRenderer>().handle<engine::SpriteRenderer>();
    std::string shadowName = shadowNameFor(gameObject().name());
    target = engine::find(shadowName);
    mainAudio = gameObject().require<engine::AudioSource>().handle<engine::AudioSource>();
    if (!target) throw engine::EngineError("piece " + gameObject().name() + " finds no shadow named " + shadowName);
    targetAudio = target->require<engine::AudioSource>().handle<engine::AudioSource>();
}

void Draggable::intro() {
    int type = Controller::tweenType;
    if (type < 1 || type > 8) return;
    const Intro& in = kIntros[type - 1];
    engine::tween::moveFrom(object(), gameObject().position() + in.offset, over(in.moveSeconds, in.moveEase));
    if (in.turnSeconds > 0) engine::tween::rotateFrom(object(), {0, 0, 90}, over(in.turnSeconds, in.turnEase));
}

void Draggable::onMouseDown() {
    if (snapped) return;
    drag = true;
    mainAudio->play();
    sprite->sortingOrder = kOrderHeld;
    engine::tween::scaleTo(object(), {scaleTo, scaleTo, scaleTo}, over(kPressSeconds, engine::Ease::Spring));
}

void Draggable::update() {
    if (!drag) return;
    DragMe();
    // The snap comes while the finger is still down; the release then finds nothing to do.
    if (TestCollision(target)) {
        drag = false;
        SnapMe();
    }
}

void Draggable::DragMe() {
    engine::Camera& cam = mainCamera();
    float depth = cam.worldToScreenPoint(gameObject().position()).z;
    engine::Vec2 p;
    if (isTouchDevice) {
        const std::vector<engine::Touch>& touches = engine::input::touches();
        if (touches.empty()) return;  // no finger down: the piece stays where it is
        p = touches.front().position;
    } else {
        p = engine::input::mousePosition();
    }
    // The centre goes under the pointer; the depth, and so the world z, is kept.
    gameObject().setPosition(cam.screenToWorldPoint({p.x, p.y, depth}));
}

bool Draggable::TestCollision(engine::ObjectHandle other) const {
    // A piece whose shadow is missing never snaps: every drop is a wrong one.
    if (!other) return false;
    return engine::Vec3::distance(other->position(), gameObject().position()) < kSnapDistance;
}

void Draggable::onMouseUp() {
    if (!drag) return;
    drag = false;
    // Judged where the pointer was let go: a quick flick's last move can come in the same
    // frame as its release, before update would have followed it.
    DragMe();
    if (TestCollision(target)) {
        SnapMe();
        return;
    }
    if (wrongSnapClips.empty()) throw engine::EngineError("piece " + gameObject().name() + " has no wrong-drop sounds");
    mainAudio->playOneShot(wrongSnapClips[static_cast<size_t>(engine::random::range(0, static_cast<int>(wrongSnapClips.size())))]);
    engine::tween::scaleTo(object(), {scaleFrom, scaleFrom, scaleFrom}, over(kFlyBackSeconds, engine::Ease::Spring));
    engine::tween::moveTo(object(), initialPosition, over(kFlyBackSeconds, engine::Ease::Spring));
    sprite->sortingOrder = kOrderDown;
}

void Draggable::SnapMe() {
    if (snapped) return;
    snapped = true;
    engine::Vec3 spot = target->position();
    engine::tween::moveTo(object(), spot, over(kSnapSeconds, engine::Ease::ExpoOut));
    gameObject().require<engine::CircleCollider2D>().setEnabled(false);
    sprite->sortingOrder = kOrderDown;
    Controller::objCount -= 1;
    targetAudio->play();
    engine::instantiate(sparkles, spot);
    target->require<engine::SpriteRenderer>().setEnabled(false);
}

void Draggable::EnableDrag() { drag = true; }

}  // namespace game

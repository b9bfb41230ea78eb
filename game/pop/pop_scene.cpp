// SPDX-License-Identifier: MIT
// "PopScene": balloons, rockets or fruit stream across a sky, one pattern per load, and a tap
// pops, launches or splashes them. The spawner holds the three templates; the home and the
// new-game buttons stand in the top right corner; the scene fades in from a cover.
#include "game/pop/pop_scene.h"

#include <cmath>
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
#include "game/pop/destroy.h"
#include "game/pop/fall.h"
#include "game/pop/remove_above_view.h"
#include "game/pop/rocket.h"
#include "game/pop/spawner.h"
#include "game/presentation/fades.h"
#include "game/presentation/sparkles.h"
#include "game/presentation/tap_sparkles.h"

namespace game::scenes {

namespace {

using recipes::Place;

// Numbered families are a prefix and a count: prefix + 1 .. prefix + count.
constexpr const char* kBackground = "bg/pop";
constexpr const char* kFadeCover = "fx/fade";
constexpr const char* kHomeButton = "ui/btn_home";
constexpr const char* kReplayButton = "ui/btn_replay";
const AssetFamily kBalloons{"pop/balloon_", 9};
const AssetFamily kRockets{"pop/rocket_", 4};
const AssetFamily kFlames{"pop/flame_", 4};
const AssetFamily kFruit{"pop/fruit/", 4};          // named "1" .. "4": the splash is found by the name
const AssetFamily kFruitSplashes{"pop/fruit_splash/", 4};
const AssetFamily kPopSounds{"sfx/pop_", 4};
const AssetFamily kSplashSounds{"sfx/splash_", 3};
constexpr const char* kRocketSound = "sfx/rocket";

// Sprites are drawn at 100 pixels a unit in a view 10 units high; copies are shown a little
// larger, so a balloon is about two fingertips wide on a phone.
constexpr float kCopyScale = 1.15f;
constexpr float kFlameFrameRate = 14;
constexpr int kInviteSwells = 5;  // the new-game button's pulse once the sky is empty
constexpr int kTapSwells = 1;     // and once more at each tap on the empty sky
constexpr int kTapSparkleOrder = 11;

// A body that moves only by the velocity its component gives it (no world gravity).
void floatingBody(engine::ObjectHandle o) { o->addComponent<engine::Rigidbody2D>().gravityScale = 0; }

engine::ObjectHandle copyTemplate(const std::string& name, const AssetFamily& look) {
    engine::ObjectHandle o = engine::createTemplate(name);
    o->setLocalScale({kCopyScale, kCopyScale, 1});
    o->addComponent<engine::SpriteRenderer>().sprite = engine::Sprite::load(look.path(0));
    floatingBody(o);
    return o;
}

// "Balloon": floats up; the tap area is the round of the balloon, a little generous.
engine::ObjectHandle balloonTemplate() {
    engine::ObjectHandle o = copyTemplate("Balloon", kBalloons);
    auto& round = o->addComponent<engine::CircleCollider2D>();
    round.radius = 0.85f;
    round.offset = {0, 0.3f};
    o->addComponent<Destroy>();
    o->addComponent<RemoveAboveView>();
    return o;
}

// "Rocket": rises with its flame held still until tapped. The flame is a child behind the
// body, run by the rocket's own animator.
engine::ObjectHandle rocketTemplate() {
    engine::ObjectHandle o = copyTemplate("Rocket", kRockets);
    o->addComponent<engine::PolygonCollider2D>().points = {
        {0, 1.4f}, {0.6f, 0.55f}, {0.8f, -0.9f}, {0.8f, -1.4f}, {-0.8f, -1.4f}, {-0.8f, -0.9f}, {-0.6f, 0.55f}};
    engine::ObjectHandle flame = engine::createObject("Flame", o);
    flame->setLocalPosition({0, -1.75f, 0.01f});  // just behind the body
    flame->addComponent<engine::SpriteRenderer>().sprite = engine::Sprite::load(kFlames.path(0));
    auto& anim = o->addComponent<engine::Animator>();
    anim.frames = loadSprites(kFlames);
    anim.frameRate = kFlameFrameRate;
    anim.target = "Flame";
    o->addComponent<Rocket>();
    o->addComponent<RemoveAboveView>();
    return o;
}

// "Fall": a fruit that falls and splashes.
engine::ObjectHandle fruitTemplate() {
    engine::ObjectHandle o = copyTemplate("Fall", kFruit);
    std::vector<engine::Vec2> round;
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * 3.14159265f / 4;
        round.push_back({0.95f * std::cos(a), 0.95f * std::sin(a)});
    }
    o->addComponent<engine::PolygonCollider2D>().points = round;
    auto& fall = o->addComponent<Fall>();
    fall.splashSprites = loadSprites(kFruitSplashes);
    fall.spriteRenderer = o->require<engine::SpriteRenderer>().handle<engine::SpriteRenderer>();
    return o;
}

// "Spawner": the spawner, the sensor that tells it what each tap hit, its sound source and
// the templates it copies.
engine::Handle<Spawner> spawner() {
    engine::ObjectHandle o = engine::createObject("Spawner");
    auto& source = o->addComponent<engine::AudioSource>();
    auto& spawn = o->addComponent<Spawner>();
    spawn.taps = o->addComponent<TapSensor>().handle<TapSensor>();
    spawn.blastAudioSource = source.handle<engine::AudioSource>();
    spawn.balloonPop = loadEffects(kPopSounds);
    spawn.fruitPop = loadEffects(kSplashSounds);
    spawn.rocketPop = engine::AudioClip::loadEffect(kRocketSound);
    spawn.balloon = balloonTemplate();
    spawn.rocket = rocketTemplate();
    spawn.fruit = fruitTemplate();
    spawn.balloonSprites = loadSprites(kBalloons);
    spawn.rocketSprites = loadSprites(kRockets);
    spawn.fruitSprites = loadSprites(kFruit);
    return spawn.handle<Spawner>();
}

// "PopMenu", top right: home and a new game (a reload draws a new pattern). Both fade in.
// Returns the new-game button.
engine::ObjectHandle menuGroup(const GameExits& exits) {
    engine::ObjectHandle ui = recipes::canvas("PopMenu", 1);
    constexpr float size = 100, gap = 16, margin = 16;
    auto at = [&](int fromRight) {
        return Place{{1, 1}, {-margin - static_cast<float>(fromRight) * (size + gap), -margin}, {size, size}, {1, 1}};
    };
    engine::ObjectHandle home =
        recipes::pictureButton(ui, "HomeButton", kHomeButton, at(0), [exits] { exits.toMenu(); });
    engine::ObjectHandle replay =
        recipes::pictureButton(ui, "ReplayButton", kReplayButton, at(1), [exits] { exits.nextGame(); });
    home->addComponent<FadeIn_UIElement>();
    replay->addComponent<FadeIn_UIElement>();
    return replay;
}

// "EmptySky", shown once the sky has emptied: a tap anywhere in it makes a small burst of
// sparkles and a soft glint where it lands, and the new-game button swells again, so a tap
// always gets an answer and points at the way on. Hidden until then, it costs nothing.
engine::ObjectHandle emptySky(engine::ObjectHandle replay) {
    engine::ObjectHandle o = engine::createObject("EmptySky");
    auto& taps = o->addComponent<TapSparkles>();
    taps.burst = tapSparklesTemplate(kTapSparkleOrder);
    taps.afterBurst = [replay](engine::Vec3) {
        if (replay) recipes::pulseAgain(replay, kTapSwells);
    };
    o->setActive(false);
    return o;
}

// "FadeCover": the whole screen clears from a pale sky as the scene begins.
void fadeCover() {
    engine::ObjectHandle o = engine::createObject("FadeCover");
    o->addComponent<Fading>().fadeOutTexture = engine::Sprite::load(kFadeCover);
}

void build() {
    engine::Handle<engine::Camera> cam = recipes::mainCamera();
    recipes::fittedBackground(kBackground, cam)->addComponent<Fadein>();

    GameExits exits = gameExits();
    engine::Handle<Spawner> spawn = spawner();
    engine::ObjectHandle replay = menuGroup(exits);
    // Once the sky is empty, the new-game button invites a tap for a few swells; then the
    // scene stands still and draws nothing new (a tablet left on it spends no battery) until
    // a tap on the sky.
    engine::ObjectHandle sky = emptySky(replay);
    spawn->onEveryCopyGone.connect([replay, sky] {
        if (replay) recipes::pulseUntilPressed(replay, kInviteSwells);
        if (sky) sky->setActive(true);
    });
    fadeCover();
}

}  // namespace

engine::SceneDef popScene() {
    engine::SceneDef def{"", build, {kBackground, kFadeCover, kHomeButton, kReplayButton},
                         {kRocketSound, recipes::kClickSound, tapSparkleSound()}};
    def.sprites.insert(def.sprites.end(), sparkleSprites().begin(), sparkleSprites().end());
    addPaths(def.sprites, {kBalloons, kRockets, kFlames, kFruit, kFruitSplashes});
    addPaths(def.sounds, {kPopSounds, kSplashSounds});
    return def;
}

}  // namespace game::scenes

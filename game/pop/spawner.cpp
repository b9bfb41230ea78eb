// SPDX-License-Identifier: MIT
#include "game/pop/spawner.h"

#include <string>

#include "engine/app.h"
#include "engine/camera.h"
#include "engine/error.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "game/app/frame.h"
#include "game/pop/fall.h"

namespace game {

namespace pop {

// Runs a pop game from a table row to an empty sky. The start step connects the taps, measures the
// view and picks a pattern number, whose row then sets the template, sprites, copy count and spawn
// edge used by the spawning routine. Copies become children of the spawner, and once the last has
// been shown, each update checks those children until none overlaps the view. Taps go by the same
// row to one of two handlers, which play a sound and start a delayed removal.
Pattern patternOf(int sceneNo) {
    switch (sceneNo) {
        case 1:
        case 4: return {Kind::Balloon, 80, 9, false, true};
        case 2:
        case 5: return {Kind::Rocket, 80, 4, false, false};
        case 3:
        case 6:
        case 7: return {Kind::Fruit, 120, 4, true, false};
        default: throw engine::EngineError("no spawn pattern " + std::to_string(sceneNo) + " (they are 1 to 7)");
    }
}

}  // namespace pop

namespace {

const char* kindName(pop::Kind k) {
    switch (k) {
        case pop::Kind::Balloon: return "balloon";
        case pop::Kind::Rocket: return "rocket";
        case pop::Kind::Fruit: return "fruit";
    }
    return "";
}

}  // namespace

// The x range and heights assume a camera centred on the origin: with an orthographic size of 5,
// lowerY is -2, three above the bottom edge at -5. The pattern number must be set here before a
// tap arrives, since patternOf throws on 0.
void Spawner::start() {
    taps->onTapped.connect([self = handle<Spawner>()](engine::ObjectHandle hit) {
        if (self) self->OnTapped(hit);
    });
    engine::Camera& cam = mainCamera();
    leftX = cam.viewportToWorldPoint({0, 1, 0}).x;
    lowerY = -(cam.orthographicSize - 3.0f);
    // The upper bound is excluded, so the draw gives 1 to 7; a preset outside that range also
    // leads to a draw.
    sceneNo = pattern >= 1 && pattern <= pop::kPatterns ? pattern : engine::random::range(1, pop::kPatterns + 1);
    startRoutine(InstantiateOverTime(sceneNo));
}

void Spawner::update() {
    // Before allMade is set, a gap between copies could pass for an empty sky.
    if (allMade && !goneReported && everyCopyOutOfView()) {
        goneReported = true;
        onEveryCopyGone();
    }
}

void Spawner::OnTapped(engine::ObjectHandle hit) {
    if (pop::patternOf(sceneNo).balloonTaps)
        handleBalloonClicks(hit);
    else
        handleClicks(hit);
}

engine::Routine Spawner::InstantiateOverTime(int patternNo) {
    const pop::Pattern p = pop::patternOf(patternNo);
    int spawned = 0;
    const std::vector<engine::Sprite>* sprites = &balloonSprites;
    if (p.kind == pop::Kind::Balloon) {
        spawnTemplate = balloon;
    } else {
        spawnTemplate = p.kind == pop::Kind::Rocket ? rocket : fruit;
        sprites = p.kind == pop::Kind::Rocket ? &rocketSprites : &fruitSprites;
        // handleClicks chooses its reaction by this name; balloon taps never read it.
        theObject = spawnTemplate->name();
    }
    engine::recordEvent("pop", {{"pattern", std::to_string(patternNo)}, {"kind", kindName(p.kind)},
                                {"copies", std::to_string(p.copies)}, {"name", spawnTemplate->name() + "(Clone)"}});
    // With lowerY at -2 this gives 5 for fruit, the top edge of a view of size 5.
    const float y = p.fromTop ? 3 - lowerY : lowerY;
    // This reference is kept across the waits below, so the template must live until the last copy
    // is made.
    auto& renderer = spawnTemplate->require<engine::SpriteRenderer>();
    while (spawned < p.copies) {
        float x = 0, z = 0;
        int index = 0;
        if (p.kind == pop::Kind::Fruit) {
            index = engine::random::range(0, p.spriteCount);
            x = engine::random::range(leftX, -leftX);
            z = engine::random::range(pop::kNearZ, pop::kFarZ);
        } else {
            x = engine::random::range(leftX, -leftX);
            z = engine::random::range(pop::kNearZ, pop::kFarZ);
            index = engine::random::range(0, p.spriteCount);
        }
        // The template itself wears the sprite, so the copy made next carries it.
        renderer.sprite = sprites->at(static_cast<size_t>(index));
        // Counted before the wait, so a copy removed while hidden is not replaced.
        ++spawned;
        engine::ObjectHandle SpawnedObj = engine::instantiate(spawnTemplate, {x, y, z}, {}, object());
        SpawnedObj->setActive(false);
        co_await engine::wait(pop::kSpawnSeconds);
        if (!SpawnedObj) continue;  // removed while hidden: nothing to show
        SpawnedObj->setActive(true);
        engine::TweenOptions grow;
        grow.duration = pop::kGrowSeconds;
        grow.ease = engine::Ease::CubicOut;
        engine::tween::scaleFrom(SpawnedObj, {0, 0, 0}, grow);
    }
    allMade = true;
}

bool Spawner::everyCopyOutOfView() const {
    engine::Camera& cam = mainCamera();
    const engine::Vec3 low = cam.viewportToWorldPoint({0, 0, 0}), high = cam.viewportToWorldPoint({1, 1, 0});
    for (const engine::ObjectHandle& copy : gameObject().children()) {
        if (!copy.valid()) continue;
        if (!copy->activeInHierarchy()) continue;  // every copy has been shown: hidden is out of view
        for (const engine::SpriteRenderer* r : copy->getComponentsInChildren<engine::SpriteRenderer>()) {
            engine::Rect b = r->bounds();
            // The comparisons are strict: a picture that only touches an edge counts as outside.
            if (b.x < high.x && b.x + b.w > low.x && b.y < high.y && b.y + b.h > low.y) return false;
        }
    }
    return true;
}

// Each routine holds its own target, so a later tap that overwrites theDestroyable does not
// redirect a removal already waiting.
engine::Routine Spawner::DestroyObject(engine::ObjectHandle target, float delayTime) {
    co_await engine::wait(delayTime);
    engine::destroy(target);
}

void Spawner::handleBalloonClicks(engine::ObjectHandle hit) {
    const int i = engine::random::range(0, static_cast<int>(balloonPop.size()));
    blastAudioSource->playOneShot(balloonPop.at(static_cast<size_t>(i)));
    theDestroyable = hit;
    startRoutine(DestroyObject(theDestroyable, static_cast<float>(pop::kBalloonRemoval)));
}

void Spawner::handleClicks(engine::ObjectHandle hit) {
    theDestroyable = hit;
    if (theObject == "Rocket") {
        blastAudioSource->playOneShot(rocketPop);
        theDestroyable->require<engine::PolygonCollider2D>().setEnabled(false);
        theDestroyable->require<engine::Animator>().setEnabled(true);
        // A negative scale turns gravity upward, so the body accelerates up.
        theDestroyable->require<engine::Rigidbody2D>().gravityScale = pop::kRocketGravityScale;
    } else if (theObject == "Fall") {
        const int i = engine::random::range(0, static_cast<int>(fruitPop.size()));
        blastAudioSource->playOneShot(fruitPop.at(static_cast<size_t>(i)));
        theDestroyable->require<Fall>().SplashMe();
    }
    // Six seconds leave the launch or splash time to play before the object goes.
    startRoutine(DestroyObject(theDestroyable, static_cast<float>(pop::kTappedRemoval)));
}

}  // namespace game

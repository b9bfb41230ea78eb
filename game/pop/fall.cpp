// SPDX-License-Identifier: MIT
#include "game/pop/fall.h"

#include <charconv>
#include <string>

#include "engine/object.h"
#include "engine/tween.h"
#include "engine/world.h"

namespace game {

namespace fall {
// Drives a falling object from launch to removal or splash. awake settles which renderer it uses,
// start sets the body's velocity and caches the collider and camera, and update removes the object
// at a height limit. SplashMe relies on both earlier steps, then leaves the fade to the FadeOut
// routine.
int splashIndex(const std::string& spriteName, size_t splashCount) {
    // A sprite is named by its path; the number is its file's name, the last part.
    size_t slash = spriteName.find_last_of('/');
    const char* first = spriteName.data() + (slash == std::string::npos ? 0 : slash + 1);
    const char* last = spriteName.data() + spriteName.size();
    int n = 0;
    auto [end, error] = std::from_chars(first, last, n);
    // from_chars stops at the first non-digit, so "3b" would read as 3; end != last rejects it.
    if (first == last || error != std::errc() || end != last) return -1;
    if (n < 1 || static_cast<size_t>(n) > splashCount) return -1;
    return n - 1;
}
}  // namespace fall

void Fall::awake() {
    if (!spriteRenderer || spriteRenderer->object() != object())
        spriteRenderer = gameObject().require<engine::SpriteRenderer>().handle<engine::SpriteRenderer>();
}

void Fall::start() {
    gameObject().require<engine::Rigidbody2D>().velocity = {0, -fall::kSpeed};
    polygonCollider2D = gameObject().require<engine::PolygonCollider2D>().handle<engine::PolygonCollider2D>();
    if (engine::Camera* cam = engine::Camera::main()) camera = cam->handle<engine::Camera>();
}

void Fall::update() {
    engine::Camera* cam = camera.get();
    if (!cam) cam = engine::Camera::main();
    if (!cam) return;
    // With an orthographicSize of 5 the limit is y = -2, counted from the world's origin, not the
    // camera.
    if (gameObject().position().y <= -(cam->orthographicSize - 3.0f)) engine::destroyNow(object());
}

void Fall::SplashMe() {
    polygonCollider2D->setEnabled(false);
    spriteRenderer->sortingOrder = fall::kSplashOrder;
    gameObject().require<engine::Rigidbody2D>().velocity = {0, 0};
    engine::TweenOptions grow;
    grow.duration = fall::kGrowSeconds;
    engine::tween::scaleFrom(object(), {0, 0, 0}, grow);
    // A sprite that is not named by its number keeps its picture and does not fade.
    int splash = fall::splashIndex(spriteRenderer->sprite.name(), splashSprites.size());
    // The index was taken before the sprite is replaced, as the lookup needs the fruit's own name.
    if (splash < 0) return;
    spriteRenderer->sprite = splashSprites[static_cast<size_t>(splash)];
    startRoutine(FadeOut());
}

engine::Routine Fall::FadeOut() {
    engine::Color c = spriteRenderer->color;
    co_await engine::wait(fall::kFadeDelay);
    // From alpha 1, steps of 0.05 take about 20 rounds, roughly 3 seconds after the delay.
    while (c.a > 0) {
        c.a -= fall::kFadeStep;
        gameObject().require<engine::SpriteRenderer>().color = c;
        co_await engine::wait(fall::kFadeStepSeconds);
    }
}

}  // namespace game

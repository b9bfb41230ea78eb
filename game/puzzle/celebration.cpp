// SPDX-License-Identifier: MIT
#include "game/puzzle/celebration.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app.h"
#include "engine/camera.h"
#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/tween.h"
#include "engine/world.h"

namespace game {

namespace {

constexpr double kTwoPi = 2 * 3.14159265358979323846;
constexpr engine::Ease kGrowEase = engine::Ease::ElasticOut;

// The pieces on screen, "1(Clone)" to "10(Clone)" (named by the controller), left to right.
std::vector<engine::ObjectHandle> piecesInPlay() {
    std::vector<engine::ObjectHandle> out;
    for (int n = 1; n <= 10; ++n)
        for (engine::ObjectHandle o : engine::findAll(std::to_string(n) + "(Clone)"))
            if (o->getComponent<engine::SpriteRenderer>()) out.push_back(o);
    std::sort(out.begin(), out.end(), [](const engine::ObjectHandle& a, const engine::ObjectHandle& b) {
        return a->position().x < b->position().x;
    });
    return out;
}

struct Strip {
    float x0, y0, x1, y1;
};

// How far past its end value a curve goes on the way (1 for a curve that never overshoots).
float overshoot(engine::Ease curve) {
    float most = 1;
    for (int i = 0; i <= 200; ++i) most = std::max(most, engine::ease(curve, static_cast<float>(i) / 200));
    return most;
}

}  // namespace

void Celebration::start() {
    pieces = piecesInPlay();
    for (const engine::ObjectHandle& p : pieces) pieceScales.push_back(p->localScale());
    fitBesidePieces();
    restScale = gameObject().localScale().x;
    home = gameObject().position();
    engine::TweenOptions grow;
    grow.duration = growSeconds;
    grow.ease = kGrowEase;
    engine::tween::scaleFrom(object(), {0, 0, 0}, grow);
    startRoutine(BounceDigits());
}

// The larger of the two strips beside the pieces, and the picture scaled to fit it with
// room for its breathing and its hop. Without a camera or pieces it stays as the scene put it.
void Celebration::fitBesidePieces() {
    const engine::Camera* cam = engine::Camera::main();
    const auto* star = gameObject().getComponent<engine::SpriteRenderer>();
    if (!cam || !star || !star->sprite || pieces.empty()) return;
    engine::Vec3 low = cam->viewportToWorldPoint({0, 0, 0}), high = cam->viewportToWorldPoint({1, 1, 0});
    float viewH = high.y - low.y;
    // The pieces as big as their bounce makes them, about their centres.
    float left = high.x, right = low.x;
    for (const engine::ObjectHandle& p : pieces) {
        engine::Rect b = p->require<engine::SpriteRenderer>().bounds();
        float grow = (bounceScale - 1) / 2;
        left = std::min(left, b.x - b.w * grow);
        right = std::max(right, b.x + b.w * (1 + grow));
    }
    float bottom = low.y + viewH * bottomShare + margin;
    const Strip strips[] = {
        {low.x + margin, bottom, left - margin, high.y - margin},
        {right + margin, bottom, high.x - margin, high.y - viewH * topRightShare - margin},
    };
    engine::Vec2 size = star->sprite.size();
    // Room for the largest it gets: the bounce of its grow or its breathing.
    float footprint = std::max(1 + breathe, overshoot(kGrowEase));
    float best = 0;
    engine::Vec2 at;
    for (const Strip& s : strips) {
        float w = s.x1 - s.x0, h = s.y1 - s.y0 - hopHeight;
        if (w <= 0 || h <= 0) continue;
        float fit = std::min(w / (size.x * footprint), h / (size.y * footprint));
        if (fit > best) {
            best = fit;
            at = {(s.x0 + s.x1) / 2, (s.y0 + s.y1 - hopHeight) / 2};
        }
    }
    if (best <= 0) return;
    float scale = std::min(best, maxScale);
    gameObject().setPosition({at.x, at.y, gameObject().position().z});
    gameObject().setLocalScale({scale, scale, 1});
}

void Celebration::update() {
    shownFor += engine::deltaTime();
    float sway = swayDegrees * static_cast<float>(std::sin(kTwoPi * shownFor / swaySeconds));
    gameObject().setLocalEulerAngles({0, 0, sway});
    float hop = hopHeight * static_cast<float>(std::fabs(std::sin(kTwoPi / 2 * shownFor / hopSeconds)));
    gameObject().setPosition({home.x, home.y + hop, home.z});
    // The breathing waits for the grow to end: setting the scale would stop it.
    if (shownFor < growSeconds) return;
    float s = restScale * (1 + breathe * static_cast<float>(std::sin(kTwoPi * (shownFor - growSeconds) / breatheSeconds)));
    gameObject().setLocalScale({s, s, s});
}

engine::Routine Celebration::BounceDigits() {
    co_await engine::wait(firstBounce);
    for (;;) {
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (engine::ObjectHandle p = pieces[i]) {
                // From its resting size each time: a round never builds on the last.
                p->setLocalScale(pieceScales[i]);
                engine::TweenOptions o;
                o.duration = bounceSeconds;
                o.ease = engine::Ease::ElasticOut;
                engine::tween::scaleFrom(p, pieceScales[i] * bounceScale, o);
            }
            co_await engine::wait(bounceGap);
        }
        co_await engine::wait(std::max(0.0, roundSeconds - bounceGap * static_cast<double>(pieces.size())));
    }
}

}  // namespace game

// SPDX-License-Identifier: MIT
#include "game/presentation/fades.h"

#include <algorithm>

#include "engine/app.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace game {

namespace {

// Eleven colours from clear to opaque on whatever colour field the renderer has. The
// renderer is held by handle: if it goes mid-fade, the next step ends with an engine error.
template <class Renderer>
engine::Routine fadeIn(engine::Handle<Renderer> renderer) {
    const engine::Color c = renderer->color;
    for (int i = 0; i < fades::kSteps; ++i) {
        renderer->color = {c.r, c.g, c.b, fades::stepAlpha(i)};
        co_await engine::wait(fades::kStepSeconds);
    }
}

}  // namespace

void Fadein::start() { startRoutine(setAlpha()); }

engine::Routine Fadein::setAlpha() {
    return fadeIn(gameObject().require<engine::SpriteRenderer>().handle<engine::SpriteRenderer>());
}

void FadeIn_UIElement::start() { startRoutine(setAlpha()); }

engine::Routine FadeIn_UIElement::setAlpha() {
    return fadeIn(gameObject().require<engine::UiElement>().handle<engine::UiElement>());
}

void Fading::onGui() {
    alpha += fadeSpeed * static_cast<float>(fadeDir) * static_cast<float>(engine::deltaTime());
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    engine::Color c = engine::gui::color();
    engine::gui::setColor({c.r, c.g, c.b, alpha});
    engine::gui::setDepth(drawDepth);
    engine::gui::drawTexture(engine::gui::screenRect(), fadeOutTexture);
}

float Fading::BeginFade(int direction) {
    fadeDir = direction;
    engine::wakeAt(engine::timeNow());  // the fade draws from the next pass on
    return fadeSpeed;
}

void Fading::OnLevelEnded() { fadeDir = 1; }

}  // namespace game

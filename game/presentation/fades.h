// SPDX-License-Identifier: MIT
#pragma once
// Fades that a scene puts on its objects: a sprite or a UI element that fades in when it is
// first shown, and a cover over the whole screen that clears (or closes) at a set speed.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/sprite.h"

namespace game {

// Fades the sprite of its object in over eleven steps, 0.02 s apart, when the object starts.
// The fade always ends fully opaque; red, green and blue stay as they were. Removing the
// object stops the fade (the engine stops its routines).
class Fadein : public engine::Behaviour<Fadein> {
public:
    void start() override;

private:
    engine::Routine setAlpha();
};

// The same fade for the UI element (image or label) that lays its object out.
class FadeIn_UIElement : public engine::Behaviour<FadeIn_UIElement> {
public:
    void start() override;

private:
    engine::Routine setAlpha();
};

// A texture stretched over the whole screen, drawn after everything else, whose opacity moves
// toward clear (fadeDir -1) or toward covered (fadeDir 1) by fadeSpeed per second. It starts
// covered and clearing.
class Fading : public engine::Behaviour<Fading> {
public:
    engine::Sprite fadeOutTexture;  // required; set by the scene
    float fadeSpeed = 0.8f;         // change of opacity per second

    void onGui() override;

    // Turns the fade: -1 toward clear, 1 toward covered (2 covers twice as fast). Returns
    // fadeSpeed, the time a full fade takes being 1 / fadeSpeed.
    float BeginFade(int direction);
    // The scene is about to end: close the cover.
    void OnLevelEnded();

    float opacity() const { return alpha; }
    int direction() const { return fadeDir; }

private:
    int drawDepth = -1000;  // in front of every other GUI drawing
    float alpha = 1.0f;     // kept within 0..1
    int fadeDir = -1;
};

namespace fades {
// The alpha of step i (0..10) of a fade in, as the fades set it.
constexpr float stepAlpha(int i) { return static_cast<float>(i) * 0.1f; }
constexpr int kSteps = 11;
constexpr double kStepSeconds = 0.02;
}  // namespace fades

}  // namespace game

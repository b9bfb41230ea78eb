// SPDX-License-Identifier: MIT
#pragma once
// Particle effects and the frame animator. Both advance in their own update().
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/sprite.h"

namespace engine {

// Emits particles from its object's world position and moves them in world space. Drawn
// with the world's sprites (a coloured square when no sprite is set).
//
// A cycle lasts `duration` seconds: burstCount particles at its start, then emissionRate
// per second. A looping system starts a new cycle at the end of each; a one-shot system
// stops emitting after one cycle and has finished once its last particle has died.
// Directions, speeds and the randomness of emission come from the engine's shared generator.
class ParticleSystem : public Behaviour<ParticleSystem> {
public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
    };

    bool loop = true;
    float duration = 5;          // seconds of one cycle
    float emissionRate = 10;     // particles per second
    int burstCount = 0;          // particles at the start of each cycle
    float startLifetime = 1;     // seconds
    float startSpeedMin = 1;     // world units per second
    float startSpeedMax = 2;
    float startSize = 0.2f;      // world units (the sprite's height)
    float spreadAngle = 360;     // degrees, a cone around +y
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};  // reached at the end of a particle's life
    float gravityModifier = 0;   // times the physics world's gravity
    Sprite sprite;
    int sortingOrder = 0;
    bool playOnAwake = true;
    int maxParticles = 1000;

    // Starts a fresh cycle (particles alive now stay).
    void play();
    // Stops emitting; live particles run out their lives.
    void stop();
    // Removes every live particle.
    void clear();
    // Emitting, or particles still alive.
    bool isPlaying() const { return run_.emitting || !run_.particles.empty(); }
    bool isEmitting() const { return run_.emitting; }
    const std::vector<Particle>& particles() const { return run_.particles; }
    // Seconds into the current cycle.
    float time() const { return static_cast<float>(run_.time); }

    void onEnable() override;
    void update() override;
    void draw(DrawContext& dc) const override;

private:
    void emit(int count);
    void advance(double dt);

    // The running state. A copy (instantiate) gets the settings only and starts afresh.
    struct Run {
        std::vector<Particle> particles;
        bool emitting = false;
        double time = 0;
        long long emitted = 0;  // emitted by the rate in this cycle
        Run() = default;
        Run(const Run&) {}
        Run& operator=(const Run&) { return *this; }
    };
    Run run_;
};

// Cycles frames on the sprite renderer of its object at frameRate frames per second.
// Enabling and disabling the component (setEnabled) starts and pauses it; a one-shot
// animation holds its last frame.
class Animator : public Behaviour<Animator> {
public:
    std::vector<Sprite> frames;
    float frameRate = 12;
    bool loop = true;
    // The direct child (by name) whose sprite renderer shows the frames, so an animator on
    // the root can run a part of it (a rocket's flame) and a copy runs its own part; empty:
    // the object's own renderer.
    std::string target;

    // Index of the frame shown; back to the first frame with restart().
    int frame() const { return frame_; }
    void restart();

    void onEnable() override;
    void update() override;

private:
    void show();
    double time_ = 0;
    int frame_ = 0;
};

}  // namespace engine

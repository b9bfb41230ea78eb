#pragma once
// The picture of a won game: when its object is shown it grows in with a bounce, then
// sways and breathes gently until the scene reloads.
#include "engine/component.h"

namespace game {

class Celebration : public engine::Behaviour<Celebration> {
public:
    float growSeconds = 0.8f;
    float swayDegrees = 8;       // either way about the upright
    float swaySeconds = 1.6f;    // one full sway
    float breathe = 0.04f;       // share of the scale
    float breatheSeconds = 0.8f;

    void start() override;
    void update() override;

private:
    double shownFor = 0;
    float restScale = 1;
};

}  // namespace game

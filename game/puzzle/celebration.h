// SPDX-License-Identifier: MIT
#pragma once
// The picture of a won game. When its object is shown it finds room for itself beside the
// placed pieces (never over them, whatever the screen's shape), grows in with a bounce and
// then dances, hopping and swaying, until the scene reloads; meanwhile the placed digits
// bounce one after another, round after round, so the child's work stays in view and alive.
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace game {

class Celebration : public engine::Behaviour<Celebration> {
public:
    float growSeconds = 0.8f;
    float swayDegrees = 8;        // either way about the upright
    float swaySeconds = 1.6f;     // one full sway
    float breathe = 0.04f;        // share of the scale
    float breatheSeconds = 0.8f;
    float hopHeight = 0.35f;      // world units
    float hopSeconds = 0.8f;      // one hop

    // Where the picture may go: a strip of the view left or right of the placed pieces,
    // clear of the edges and the pieces by margin, of the bottom share kept for the banner
    // and, on the right, of the top share kept for the corner buttons.
    float margin = 0.3f;
    float bottomShare = 0.12f;
    float topRightShare = 0.3f;
    float maxScale = 1.4f;

    // The placed digits' bounce: each grows by bounceScale and springs back, one after
    // another bounceGap apart; a new round starts every roundSeconds.
    float bounceScale = 1.2f;
    double bounceSeconds = 0.6;
    double bounceGap = 0.25;
    double firstBounce = 0.6;
    double roundSeconds = 2.4;

    void start() override;
    void update() override;

private:
    void fitBesidePieces();
    engine::Routine BounceDigits();

    std::vector<engine::ObjectHandle> pieces;  // left to right
    std::vector<engine::Vec3> pieceScales;
    double shownFor = 0;
    float restScale = 1;
    engine::Vec3 home;
};

}  // namespace game

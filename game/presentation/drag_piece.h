// SPDX-License-Identifier: MIT
#pragma once
// A piece a child drags onto its target: the puzzle's number onto its shadow, a shelf group
// onto its board. It holds what every such piece shares, the intro it flies in with, following
// the finger, the snap and the spring back home, and tells the game's own component of the
// piece what happened, which answers with its sounds and looks:
//  - onPicked: a press on a piece not yet placed; from now on it follows the pointer.
//  - onSnapped(target): the piece came within kSnapDistance of its target, during the drag or
//    where it was let go, and glides onto it. Once; a placed piece takes no more presses.
//  - onDropped: let go away from the target; the piece is already springing back home (where
//    it was made, not where the drag began).
//  - onTapped: let go with the finger never a finger's width from where it landed, away from
//    the target: a tap, not a drop; the piece springs back home the same way.
// The game's component connects all four when it wakes (the piece's copies each connect
// their own).
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/tween.h"
#include "game/presentation/signal.h"

namespace game {

namespace drag_piece {

// Closer than this (straight-line, depth included) to its target, a piece snaps.
constexpr float kSnapDistance = 1.0f;
// A press whose pointer stays closer than this to where it landed (world units, about a
// child's fingertip on a tablet's view) is a tap on the piece, not a drop.
constexpr float kFingerWidth = 0.5f;
// A wrong drop springs back home in this time.
constexpr double kFlyBackSeconds = 0.5;

engine::TweenOptions over(double seconds, engine::Ease ease);

}  // namespace drag_piece

class DragPiece : public engine::Behaviour<DragPiece> {
public:
    // Set by the game: where the piece snaps (none: every drop is a wrong one), and how long
    // it glides onto it.
    engine::ObjectHandle target;
    double snapSeconds = 0.3;

    Signal<> onPicked{"a picked-up piece"};
    Signal<engine::ObjectHandle> onSnapped{"a snapped piece"};
    Signal<> onDropped{"a wrong drop of a piece"};
    Signal<> onTapped{"a tap on a piece"};

    // Connects all four signals to the methods of the game's component self, each call
    // dropped once that component is gone.
    template <class T>
    void answerWith(engine::Handle<T> self, void (T::*picked)(), void (T::*snappedTo)(engine::ObjectHandle),
                    void (T::*dropped)(), void (T::*tapped)()) {
        onPicked.connect([self, picked] { if (T* p = self.get()) (p->*picked)(); });
        onSnapped.connect([self, snappedTo](engine::ObjectHandle to) { if (T* p = self.get()) (p->*snappedTo)(to); });
        onDropped.connect([self, dropped] { if (T* p = self.get()) (p->*dropped)(); });
        onTapped.connect([self, tapped] { if (T* p = self.get()) (p->*tapped)(); });
    }

    // Flies the piece into where it stands by intro variant 1 to 8: from ten units above or
    // five to the left, some with a quarter turn. Any other variant: no intro.
    void enter(int variant);

    void awake() override;        // remembers where the piece was made, and the pointer source
    void update() override;       // follows the pointer while dragged, and snaps in range
    void onMouseDown() override;  // picked up, unless placed
    void onMouseUp() override;    // snap, tap or wrong drop

private:
    // The piece's centre under the pointer (the first touch on a touch device, else the
    // mouse), at its own depth.
    void DragMe();
    bool TestCollision() const;
    void SnapMe();
    // How far the pointer went from where it landed during this press, with where it is now.
    void measureReach();

    bool drag = false;     // following the pointer
    bool snapped = false;  // placed; never cleared
    engine::Vec3 initialPosition;
    bool isTouchDevice = true;
    engine::Vec2 pressedAt;  // the pointer at the press, in world units
    float farthest = 0;      // how far the pointer has gone from there during this press
};

}  // namespace game

// SPDX-License-Identifier: MIT
#pragma once
// The spawner of the pop scene. When the scene starts it draws one of seven patterns, which
// picks balloons, rockets or fruit, and streams copies of that template across the view, one
// every 0.25 s. A tap pops a balloon, launches a rocket or splashes a fruit: the scene's
// TapSensor tells the spawner what a tap hit (onTapped, connected when the scene starts).
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/sprite.h"
#include "game/presentation/signal.h"
#include "game/presentation/tap_sensor.h"

namespace game {

namespace pop {

enum class Kind { Balloon, Rocket, Fruit };

// One row of the pattern table.
struct Pattern {
    Kind kind;
    int copies;       // copies made in one game
    int spriteCount;  // the sprite index is drawn from 0 .. spriteCount - 1
    bool fromTop;     // fruit fall from the top edge; the others rise from lowerY
    bool balloonTaps; // taps are handled as balloon pops
};

constexpr int kPatterns = 7;
// The row of a pattern 1..7: balloons for 1 and 4, rockets for 2 and 5, fruit for 3, 6, 7.
Pattern patternOf(int sceneNo);

constexpr double kSpawnSeconds = 0.25;  // between copies, and each copy's time hidden
constexpr double kGrowSeconds = 0.5;
constexpr double kBalloonRemoval = 0.1;
constexpr double kTappedRemoval = 6;
constexpr float kRocketGravityScale = -4;
constexpr float kNearZ = -9.5f, kFarZ = -0.5f;

}  // namespace pop

class Spawner : public engine::Behaviour<Spawner> {
public:
    // Set by the scene.
    engine::Handle<TapSensor> taps;  // reports what each tap hit
    engine::Handle<engine::AudioSource> blastAudioSource;  // plays every tap's sound
    std::vector<engine::AudioClip> balloonPop;  // one at random per balloon pop; not empty
    std::vector<engine::AudioClip> fruitPop;    // one at random per fruit tap; not empty
    engine::AudioClip rocketPop;
    engine::ObjectHandle fruit;   // named "Fall", carries Fall and a polygon collider
    engine::ObjectHandle rocket;  // named "Rocket", carries Rocket, a polygon collider, an animator, a body
    engine::ObjectHandle balloon; // carries a collider and something that makes it rise
    std::vector<engine::Sprite> fruitSprites;    // 4 or more
    std::vector<engine::Sprite> balloonSprites;  // 9 or more
    std::vector<engine::Sprite> rocketSprites;   // 4 or more
    // 1..7 plays that pattern in every load (tests, demonstrations); 0 draws one per load.
    int pattern = 0;
    // Raised once, when every copy of the game has been made and has left the view (or gone):
    // the sky is empty from then on. The scene connects it.
    Signal<> onEveryCopyGone{"the sky emptied of copies"};

    void start() override;  // listens to the taps, draws the pattern, starts the copies
    void update() override;  // watches for the empty sky

    // Makes every copy of one game.
    engine::Routine InstantiateOverTime(int patternNo);
    // Removes the object after the delay.
    engine::Routine DestroyObject(engine::ObjectHandle target, float delayTime);

    // The pattern of this game (1..7; 0 before the scene has started).
    int currentPattern() const { return sceneNo; }
    // The height at which rising copies appear (3 above the view's bottom edge).
    float risingY() const { return lowerY; }
    float leftEdge() const { return leftX; }

private:
    // A tap that hit an object, handled by the pattern of this game.
    void OnTapped(engine::ObjectHandle hit);
    void handleBalloonClicks(engine::ObjectHandle hit);
    void handleClicks(engine::ObjectHandle hit);
    // True when no copy is left in the view: each is gone or drawn wholly outside it.
    bool everyCopyOutOfView() const;

    std::string theObject;
    engine::ObjectHandle spawnTemplate;
    engine::ObjectHandle theDestroyable;
    float lowerY = -9;
    float leftX = -9;
    int sceneNo = 0;
    bool allMade = false;       // the last copy of the game has been made and shown
    bool goneReported = false;  // onEveryCopyGone has been raised
};

}  // namespace game

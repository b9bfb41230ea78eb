// SPDX-License-Identifier: MIT
#pragma once
// The counting game: an endless series of games in one load of the scene. Each game draws a
// number n from 1 to 9 (never the previous game's), shows the scene's group of n objects one
// at a time, lets the child count them aloud by tapping, then brings in four number boards,
// one of them showing n. The right board glides to the middle and is praised, and the next
// game begins; a wrong board only wobbles.
//
// The controller sits on the main camera's object. The objects and boards report their taps
// through the onTapped of their CountObjectScript and CountOptionScript, which the controller
// connects when it is created; it decides whether a tap is taken (enableOptions) and does all
// the showing and judging.
#include <array>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/sprite.h"
#include "game/counting/count_option.h"

namespace game {

// The praise after a right answer: one of the packaged clips prefix + 1 … prefix + 22.
inline constexpr char kPraiseClipPrefix[] = "appreciate/appreciate_";
inline constexpr int kPraiseClipCount = 22;

// The four board numbers of a game whose answer is n (1 to 9), in board order: n, its two
// neighbours (7 and 8 for 9, 2 and 3 for 1) and one more drawn from what is left (small
// numbers for small n, otherwise the largest left), shuffled with the shared generator.
std::array<int, 4> populateOptions(const std::array<int, 9>& numbers, int n);

class CountControllerScript : public engine::Behaviour<CountControllerScript> {
public:
    // Set by the scene. Group n holds the n objects shown when the number to count is n;
    // each has a sprite renderer, a box collider and a CountObjectScript, and is inactive.
    std::vector<engine::ObjectHandle> countObjects_1;
    std::vector<engine::ObjectHandle> countObjects_2;
    std::vector<engine::ObjectHandle> countObjects_3;
    std::vector<engine::ObjectHandle> countObjects_4;
    std::vector<engine::ObjectHandle> countObjects_5;
    std::vector<engine::ObjectHandle> countObjects_6;
    std::vector<engine::ObjectHandle> countObjects_7;
    std::vector<engine::ObjectHandle> countObjects_8;
    std::vector<engine::ObjectHandle> countObjects_9;
    // The four answer boards, inactive at first, with distinct names.
    std::vector<engine::ObjectHandle> optionBoardObjects;
    // For board i, the object with its CountOptionScript and, in it or below, its label.
    std::vector<engine::ObjectHandle> optionObjects;
    engine::Handle<engine::AudioSource> audioSource;  // every sound of the game, as one-shots
    std::vector<engine::Sprite> objectSprites;        // one drawn per game
    std::vector<engine::Sprite> objectSplashSprites;  // the splashed picture of each, same index
    std::vector<engine::AudioClip> instaClips;        // appearance sounds; at least two
    std::vector<engine::AudioClip> wrongClips;
    std::vector<engine::AudioClip> numberClips_male;    // entry k says k + 1
    std::vector<engine::AudioClip> numberClips_female;  // entry k says k + 1
    std::vector<engine::AudioClip> fruitSplashClips;
    engine::ObjectHandle sparkles;  // copied onto the right board when it is taken

    // Whether taps on objects and boards are taken now.
    bool enableOptions = false;
    // Counting taps made so far in this game: the next counting voice.
    int countAudioIndex = 0;

    // Back to the value at process start.
    static void reset();

    void awake() override;  // listens to the objects' and boards' taps; begins the first game

    // One counting tap on an object of this game: splash, the next counting voice, and the
    // object can be counted no more.
    void PlaySequenceNumber(engine::ObjectHandle currentCountObj);
    void PlayWrongClip();
    // The right answer on the board of that name. Run by the tapped board's own component.
    engine::Routine SetAnswerRoutine(std::string boardName);

    // The number to count in this game; 0 before the first.
    int currentCount() const { return objectCount; }

private:
    // A tap on a counting object or on a board, while the game takes taps.
    void OnObjectTapped(engine::ObjectHandle object);
    void OnBoardTapped(CountOptionScript& option);
    engine::Routine InitializeGameRoutine();
    engine::Routine ResetRoutine();
    std::array<int, 4> PopulateOptions();
    const std::vector<engine::ObjectHandle>& group(int n) const;
    void growIn(engine::ObjectHandle o);

    std::array<int, 9> numbers{1, 2, 3, 4, 5, 6, 7, 8, 9};
    int objectCount = 0;
    int lowerNo = 1;
    int upperNo = 9;
    // n of the previous game of the run, kept across scene loads; 0 before the first.
    static inline int prevObjectcount = 0;
    std::vector<engine::ObjectHandle> currentObjects;
    int objIndex = 0;
    engine::Vec3 ansBoardPos;
    engine::Vec3 optionBoardScale;
    std::string ansBoardName;
    engine::Vec3 currentObjectsScale = engine::Vec3::one();
    // Each board's scale as the scene set it: a board tapped while it still grows in is
    // restored to its full size, not to the size it had at the tap.
    std::vector<engine::Vec3> boardScales;
};

}  // namespace game

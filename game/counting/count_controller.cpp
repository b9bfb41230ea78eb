// SPDX-License-Identifier: MIT
#include "game/counting/count_controller.h"

#include <vector>

#include "engine/error.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/app/frame.h"
#include "game/counting/count_object.h"
#include "game/presentation/wiggle.h"

namespace game {

namespace {

// Objects start 0.25 seconds apart, so each is about half grown when the next one begins.
constexpr double kGrowSeconds = 0.5;
constexpr double kSplashSeconds = 0.1;
constexpr double kAnswerSeconds = 0.5;
// ResetRoutine waits 0.3 seconds before it restores the scales. A longer tween here would still be
// shrinking things at that point.
constexpr double kClearSeconds = 0.3;
constexpr engine::Vec3 kNothing{0, 0, 0};
constexpr engine::Vec3 kSplashScale{0.8f, 0.8f, 0.8f};
constexpr int kObjectOrder = -3;
constexpr int kSplashedOrder = -98;  // behind the objects still to count

// The upper bound of range is exclusive, so the result is a valid index from 0 to size - 1. An
// empty list has none and raises an error that names what is missing.
int randomIndex(size_t size, const char* what) {
    if (size == 0) throw engine::EngineError(std::string("the counting game has no ") + what);
    return engine::random::range(0, static_cast<int>(size));
}

template <class T>
const T& drawFrom(const std::vector<T>& list, const char* what) {
    return list[static_cast<size_t>(randomIndex(list.size(), what))];
}

void setSprite(engine::ObjectHandle o, const engine::Sprite& sprite, int order) {
    auto& renderer = o->require<engine::SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.sortingOrder = order;
}

}  // namespace

// Relies on numbers holding 1 to 9 in ascending order, so that value v sits at index v - 1. For n
// = 5, taking 5, then 6, then 4 leaves {1, 2, 3, 7, 8, 9}; index 5 adds 9, and the boards show 4,
// 5, 6 and 9 in some order. Each value is removed as it is taken, so the four are distinct.
std::array<int, 4> populateOptions(const std::array<int, 9>& numbers, int n) {
    if (n < 1 || n > 9) throw engine::EngineError("the counting game counts from 1 to 9, not " + std::to_string(n));
    std::vector<int> list(numbers.begin(), numbers.end());
    // The list closes up after each removal, so every index below refers to the list as the
    // earlier calls left it.
    auto take = [&list](int index) {
        int value = list.at(static_cast<size_t>(index));
        list.erase(list.begin() + index);
        return value;
    };
    std::array<int, 4> options{};
    take(n - 1);
    // 9 has no upper neighbour. With 9 gone the list is 1 to 8, so index 7 gives 8 and then index
    // 6 gives 7.
    if (n == 9) {
        options[1] = take(7);
        options[0] = take(6);
    } else {
        options[0] = take(n - 1);           // n + 1
        options[1] = take(n == 1 ? 0 : n - 2);  // 3 for n = 1, else n - 1
    }
    // Six values are left, in ascending order: a small one for a small n, else the largest.
    int r = n <= 4 ? engine::random::range(0, 5) : engine::random::range(5, static_cast<int>(list.size()));
    options[2] = list.at(static_cast<size_t>(r));
    options[3] = n;

    std::vector<int> remaining(options.begin(), options.end());
    std::array<int, 4> shuffled{};
    // Draws without putting back, so each of the four values lands on exactly one board.
    for (int& slot : shuffled) {
        int at = engine::random::range(0, static_cast<int>(remaining.size()));
        slot = remaining[static_cast<size_t>(at)];
        remaining.erase(remaining.begin() + at);
    }
    return shuffled;
}

namespace {
const RunReset runReset{CountControllerScript::reset};
}  // namespace

// 0 lies outside the range drawn from, so the first game after a reset may get any number.
void CountControllerScript::reset() { prevObjectcount = 0; }

void CountControllerScript::awake() {
    // The callbacks hold a handle instead of this, so a tap that comes after the controller is
    // gone does nothing.
    engine::Handle<CountControllerScript> self = handle<CountControllerScript>();
    for (int n = 1; n <= 9; ++n)
        for (engine::ObjectHandle o : group(n))
            o->require<CountObjectScript>().onTapped.connect([self](engine::ObjectHandle tapped) {
                if (self) self->OnObjectTapped(tapped);
            });
    for (engine::ObjectHandle option : optionObjects)
        option->require<CountOptionScript>().onTapped.connect([self](CountOptionScript& tapped) {
            if (self) self->OnBoardTapped(tapped);
        });
    // Has to happen before the first game starts, while the boards still have the scene's scale.
    // Entry i belongs to optionBoardObjects[i].
    for (engine::ObjectHandle board : optionBoardObjects) boardScales.push_back(board->localScale());
    startRoutine(InitializeGameRoutine());
}

void CountControllerScript::OnObjectTapped(engine::ObjectHandle object) {
    // Before the game takes taps (the objects still coming in) and after the right board, a
    // tap counts nothing, but the object still feels it.
    if (!enableOptions) {
        wiggle(object);
        return;
    }
    PlaySequenceNumber(object);
}

// The right board's answer runs as a routine of that board's own component.
void CountControllerScript::OnBoardTapped(CountOptionScript& option) {
    if (!enableOptions) return;
    const std::string board = option.boardName();
    // Both texts were written by InitializeGameRoutine when the board was brought in. A wrong tap
    // leaves enableOptions on, so the child can try again.
    if (option.currentAnswer == option.currentText) {
        option.startRoutine(SetAnswerRoutine(board));
        return;
    }
    PlayWrongClip();
    option.shakeBoard();
}

const std::vector<engine::ObjectHandle>& CountControllerScript::group(int n) const {
    // Pointers, so that no group is copied. n is not checked here: callers must pass 1 to 9.
    const std::vector<engine::ObjectHandle>* groups[] = {&countObjects_1, &countObjects_2, &countObjects_3,
                                                         &countObjects_4, &countObjects_5, &countObjects_6,
                                                         &countObjects_7, &countObjects_8, &countObjects_9};
    return *groups[n - 1];
}

// From nothing to the object's own scale, then shown.
void CountControllerScript::growIn(engine::ObjectHandle o) {
    // The tween ends at the scale the object has now, which is why ResetRoutine must restore the
    // scales before the next game.
    engine::tween::scaleFrom(o, kNothing, {kGrowSeconds});
    o->setActive(true);
}

engine::Routine CountControllerScript::InitializeGameRoutine() {
    countPlayForAds();
    countAudioIndex = 0;
    objIndex = 0;
    enableOptions = false;

    int n = 0;
    // Redraws until the number differs from the last game's. The range must hold at least two
    // numbers, or this could loop forever.
    do {
        n = engine::random::range(lowerNo, upperNo + 1);
    } while (n == prevObjectcount);
    objectCount = n;
    prevObjectcount = n;

    currentObjects = group(n);
    if (currentObjects.size() != static_cast<size_t>(n))
        throw engine::EngineError("the counting group of " + std::to_string(n) + " holds " +
                                  std::to_string(currentObjects.size()) + " objects");
    // One scale stands for the whole group, since ResetRoutine gives it to every object. The
    // objects of a group therefore need equal scales in the scene.
    currentObjectsScale = currentObjects.front()->localScale();

    co_await engine::wait(0.1);

    // Kept in a member because PlaySequenceNumber later shows the splashed picture at the same
    // index.
    objIndex = randomIndex(objectSprites.size(), "object pictures");
    if (objectSplashSprites.size() < objectSprites.size())
        throw engine::EngineError("the counting game needs a splashed picture for every object picture");
    // The boards' sound must differ from the objects'.
    if (instaClips.size() < 2) throw engine::EngineError("the counting game needs at least two appearance sounds");
    if (optionBoardObjects.size() < 4 || optionObjects.size() < 4)
        throw engine::EngineError("the counting game needs four boards, each with its option");
    int c = randomIndex(instaClips.size(), "appearance sounds");
    for (engine::ObjectHandle o : currentObjects) {
        audioSource->playOneShot(instaClips[static_cast<size_t>(c)]);
        setSprite(o, objectSprites[static_cast<size_t>(objIndex)], kObjectOrder);
        growIn(o);
        // Counting an object in an earlier game switched its collider off.
        o->require<engine::BoxCollider2D>().setEnabled(true);
        co_await engine::wait(0.25);
    }

    enableOptions = true;
    std::array<int, 4> options = PopulateOptions();

    int c2 = c;
    while (c2 == c) c2 = randomIndex(instaClips.size(), "appearance sounds");

    const std::string answer = std::to_string(n);
    for (size_t i = 0; i < 4; ++i) {
        // Once the right board is tapped, the boards still to come stay away: no sound, no
        // board growing in over the praise.
        if (!enableOptions) co_return;
        audioSource->playOneShot(instaClips[static_cast<size_t>(c2)]);
        const std::string text = std::to_string(options[i]);
        // The board is still hidden here, so its label is looked for among hidden objects too.
        auto* label = optionObjects[i]->getComponentInChildren<engine::Text>(true);
        if (!label) throw engine::EngineError("the board option \"" + optionObjects[i]->name() + "\" has no label");
        label->text = text;
        auto& option = optionObjects[i]->require<CountOptionScript>();
        option.currentAnswer = answer;
        option.currentText = text;
        // Comes after the label and answer are set, so the board does not appear with the number
        // of an earlier game.
        growIn(optionBoardObjects[i]);
        co_await engine::wait(0.2);
    }
}

std::array<int, 4> CountControllerScript::PopulateOptions() { return populateOptions(numbers, objectCount); }

void CountControllerScript::PlaySequenceNumber(engine::ObjectHandle currentCountObj) {
    audioSource->playOneShot(drawFrom(fruitSplashClips, "splash sounds"));
    // The voice follows the number of taps, not which object was tapped: the third tap plays entry
    // 2, which says 3.
    audioSource->playOneShot(numberClips_male.at(static_cast<size_t>(countAudioIndex)));
    ++countAudioIndex;

    currentCountObj->setLocalScale(kNothing);
    setSprite(currentCountObj, objectSplashSprites.at(static_cast<size_t>(objIndex)), kSplashedOrder);
    engine::tween::scaleTo(currentCountObj, kSplashScale, {kSplashSeconds});
    // Without its collider the object cannot be counted twice, which keeps the spoken count within
    // the group's size.
    currentCountObj->require<engine::BoxCollider2D>().setEnabled(false);
}

void CountControllerScript::PlayWrongClip() { audioSource->playOneShot(drawFrom(wrongClips, "wrong-answer sounds")); }

// boardName is taken by value because the routine outlives the string in OnBoardTapped.
engine::Routine CountControllerScript::SetAnswerRoutine(std::string boardName) {
    enableOptions = false;
    // The tapped board's component runs this routine, so the controller may be gone after a wait.
    // The handle is tested after each one before any member is used.
    engine::Handle<CountControllerScript> self = handle<CountControllerScript>();
    for (size_t i = 0; i < optionBoardObjects.size(); ++i) {
        engine::ObjectHandle board = optionBoardObjects[i];
        if (board->name() == boardName) {
            // The name, position and scale are saved for ResetRoutine, which puts the board back.
            // The saved scale is given to all boards there, so they need to share one.
            ansBoardName = board->name();
            ansBoardPos = board->position();
            optionBoardScale = i < boardScales.size() ? boardScales[i] : board->localScale();
            // The burst's stars fly in the world, not with the board: they are made where the
            // board comes to rest, so the board glides in under them instead of leaving them
            // on the empty meadow.
            const engine::Vec3 middle{0, ansBoardPos.y, ansBoardPos.z};
            if (sparkles) engine::instantiate(sparkles, middle);
            engine::tween::moveTo(board, middle, {kAnswerSeconds});
        } else {
            engine::tween::scaleTo(board, kNothing, {kAnswerSeconds});
        }
    }
    audioSource->playOneShot(numberClips_female.at(static_cast<size_t>(objectCount - 1)));
    // Longer than the 0.5 second glide, so the board is at rest before the praise starts.
    co_await engine::wait(0.8);
    if (!self) co_return;
    audioSource->playOneShot(engine::AudioClip::load(kPraiseClipPrefix +
                                                     std::to_string(engine::random::range(1, kPraiseClipCount + 1))));
    co_await engine::wait(0.2);
    if (!self) co_return;
    // Runs on the controller, not on the tapped board, because ResetRoutine deactivates the
    // boards.
    startRoutine(ResetRoutine());
}

engine::Routine CountControllerScript::ResetRoutine() {
    for (engine::ObjectHandle o : currentObjects) engine::tween::scaleTo(o, kNothing, {kClearSeconds});
    // The other boards were already shrunk by SetAnswerRoutine.
    for (engine::ObjectHandle board : optionBoardObjects)
        if (board->name() == ansBoardName) engine::tween::scaleTo(board, kNothing, {kClearSeconds});
    co_await engine::wait(0.3);

    for (engine::ObjectHandle o : currentObjects) {
        // Hidden first, then restored, so nothing shows again at full size between games.
        o->setActive(false);
        o->setLocalScale(currentObjectsScale);
    }
    for (engine::ObjectHandle board : optionBoardObjects) {
        board->setActive(false);
        board->setLocalScale(optionBoardScale);
        // Only the right board was moved, so only it needs its place back.
        if (board->name() == ansBoardName) board->setPosition(ansBoardPos);
    }
    co_await engine::wait(0.2);
    startRoutine(InitializeGameRoutine());
}

}  // namespace game

// SPDX-License-Identifier: MIT
#include "game/puzzle/controller.h"

#include <string>
#include <utility>

#include "engine/camera.h"
#include "engine/error.h"
#include "engine/object.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "game/puzzle/draggable.h"

namespace game {

namespace {

// Dresses a template for its next copy; the copy keeps what it was made with.
void dress(engine::ObjectHandle templ, const engine::Sprite& sprite, std::string name, const engine::AudioClip& voice) {
    templ->require<engine::SpriteRenderer>().sprite = sprite;
    templ->setName(std::move(name));
    templ->require<engine::AudioSource>().clip = voice;
}

}  // namespace

namespace {
const RunReset runReset{Controller::reset};
}  // namespace

void Controller::reset() {
    objCount = 3;
    tweenType = 0;
}

void Controller::awake() {
    menuButtons->setActive(false);
    // objCount is static and survives the scene's reload, so a game left half played would
    // otherwise pass its remaining count on to this one.
    objCount = 3;
    numbersObject = numberBankObject();
    numbers = numbersObject->require<Numbers>().handle<Numbers>();
    countPlayForAds();
}

void Controller::start() {
    if (StaticArrays::leftX == 0) {
        engine::Camera& cam = mainCamera();
        // The view's half width is orthographicSize times the ratio, so the column lies 0.6 units
        // inside the left edge of a view centred on x = 0: size 5 at ratio 1.6 gives 0.6 - 8 =
        // -7.4.
        StaticArrays::leftX = 0.6f - cam.orthographicSize * cam.aspect();
    }
    leftX = StaticArrays::leftX;

    // The upper bound is excluded, so this draws 1 to 8. It has to happen before the layout
    // routine starts, because each piece reads tweenType in its own start.
    tweenType = engine::random::range(1, 9);
    runState().introTween = tweenType;

    // Two different creation sounds: one for the shadows, one for the pieces.
    if (instaClips.size() < 2) throw engine::EngineError("the puzzle needs at least two creation sounds");
    int first = engine::random::range(0, static_cast<int>(instaClips.size()));
    shadowClip = instaClips[static_cast<size_t>(first)];
    // Taking the shadows' clip out of the list keeps the second draw from picking it again; with
    // two clips the second draw can only be index 0, the one left.
    instaClips.erase(instaClips.begin() + first);
    mainClip = instaClips[static_cast<size_t>(engine::random::range(0, static_cast<int>(instaClips.size())))];

    // The one report of an unknown stored order per game; the order button reads it quietly.
    StaticArrays::loadOrdertype(true);
    bool wide = layout_tables::isWideScreen(StaticArrays::aspect);
    if (StaticArrays::ordertype == StaticArrays::RANDOM) {
        if (wide) chooseLayout(targetPositionSets_wideScreen);
        else chooseLayout(targetPositionSets);
        // Drawn for the size of the layout just chosen, so it follows chooseLayout; layOut then
        // takes its places from the front of this list.
        positionsOrder = GetRandPosOfArrayList(static_cast<int>(targetPositions.size()));
        startRoutine(InstantiateOverTime());
    } else if (StaticArrays::ordertype == StaticArrays::SEQUENCE) {
        // Four values left: the last game of the pass, with four pieces.
        if (StaticArrays::sequencetList && StaticArrays::sequencetList->size() == 4) {
            // Must equal the number of pieces layOut makes, which it finds with the same test on
            // sequencetList. Left at 3, the game would count as won with one piece still to place.
            objCount = 4;
            if (wide) chooseLayout(target4PositionSets_wideScreen);
            else chooseLayout(target4PositionSets);
            // layOut looks up one starting row for each piece, so a game of four needs the table
            // of four rows.
            initialPositions.assign(initial4Positions.begin(), initial4Positions.end());
        } else if (wide) {
            chooseLayout(targetPositionSets_wideScreen);
        } else {
            chooseLayout(targetPositionSets);
        }
        positionsOrder = GetRandPosOfArrayList(static_cast<int>(targetPositions.size()));
        startRoutine(InstantiateSequence());
    }

    // Draws 1 to 22, as the upper bound is excluded. The clip is loaded here and not played until
    // PlayAppreciateSound.
    appreciateSound = engine::AudioClip::load("appreciate/appreciate_" + std::to_string(engine::random::range(1, 23)));
    invoke(&Controller::EnableMenuButtons, engine::random::range(1.0f, 2.0f));
}

template <size_t N, size_t M>
void Controller::chooseLayout(const std::array<layout_tables::Layout<N>, M>& sets) {
    // M is the number of layouts in the table and N the places in each; copying into a vector lets
    // layOut read layouts of three and of four places alike.
    const layout_tables::Layout<N>& chosen = sets[static_cast<size_t>(engine::random::range(0, static_cast<int>(M)))];
    targetPositions.assign(chosen.begin(), chosen.end());
}

void Controller::OnPiecePlaced() {
    objCount -= 1;
    if (objCount != 0) return;
    // Back to 3 at once, so the completion fires once.
    objCount = 3;
    // The delays, not the order of these lines, set the sequence: the completion object appears
    // 0.5 s after the last snap, the praise sounds at 1 s, and the reload comes 10 s after the
    // object, at about 10.5 s.
    invoke(&Controller::PlayAppreciateSound, 1.0);
    invoke(&Controller::ActivateTrigger, 0.5);
}

engine::Routine Controller::InstantiateOverTime() { return layOut(false); }
engine::Routine Controller::InstantiateSequence() { return layOut(true); }

// Shadows first, one by one, then the pieces: every shadow exists before the first piece
// looks for its own by name.
engine::Routine Controller::layOut(bool sequence) {
    int n = 3;
    if (sequence && StaticArrays::sequencetList && StaticArrays::sequencetList->size() == 4) n = 4;
    // In random order this call also chooses the sprite set, so it must come before the first
    // template is dressed from currentShadows.
    std::vector<int> values = sequence ? GetNextSequence(n) : GetRandomTriplet(3);

    for (int k = 0; k < n; ++k) {
        int v = values[static_cast<size_t>(k)];
        audioSource->playOneShot(shadowClip);
        co_await engine::wait(0.1);
        // front() on an empty vector is undefined, so a layout that runs out of places stops here
        // with an error.
        if (positionsOrder.empty()) throw engine::EngineError("the layout has fewer places than the game has shadows");
        int p = positionsOrder.front();
        positionsOrder.erase(positionsOrder.begin());
        // Values count from 0 and names from 1: value 4 makes "5_shadow" here and "5" for its
        // piece below. Draggable::shadowNameFor relies on this pairing, so both names must change
        // together.
        dress(targetObj, currentShadows.at(static_cast<size_t>(v)), std::to_string(v + 1) + "_shadow",
              numbers->maleSounds.at(static_cast<size_t>(v)));
        engine::instantiate(targetObj, targetPositions.at(static_cast<size_t>(p)));
        co_await engine::wait(0.1);
    }
    // With three shadows at 0.2 s each, this pause ends about 0.8 s after the routine began, and
    // the first piece appears about 0.1 s later.
    co_await engine::wait(0.2);
    for (int i = 0; i < n; ++i) {
        int v = values[static_cast<size_t>(i)];
        audioSource->playOneShot(mainClip);
        co_await engine::wait(0.1);
        dress(mainObj, currentNumbers.at(static_cast<size_t>(v)), std::to_string(v + 1),
              numbers->femaleSounds.at(static_cast<size_t>(v)));
        engine::Vec3 row = initialPositions.at(static_cast<size_t>(i));
        // Only y and z come from the row table; x is the column fitted to this screen.
        engine::ObjectHandle piece = engine::instantiate(mainObj, {leftX, row.y, row.z});
        // Connected before the routine next waits, since a snap with no listener throws. The
        // lambda holds a handle instead of this, so a snap that arrives after the controller is
        // gone does nothing.
        piece->require<Draggable>().onSnapped.connect([self = handle<Controller>()](engine::ObjectHandle) {
            if (self) self->OnPiecePlaced();
        });
        co_await engine::wait(0.1);
    }
}

void Controller::PlayAppreciateSound() { audioSource->playOneShot(appreciateSound); }

void Controller::ActivateTrigger() {
    trigger->setActive(true);
    invoke(&Controller::LoadNext, 10.0);
}

void Controller::LoadNext() { reloadGame(); }

void Controller::EnableMenuButtons() { menuButtons->setActive(true); }

}  // namespace game

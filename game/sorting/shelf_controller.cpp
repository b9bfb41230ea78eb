// SPDX-License-Identifier: MIT
#include "game/sorting/shelf_controller.h"

#include <algorithm>
#include <string>

#include "engine/app.h"
#include "engine/error.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "game/app/frame.h"
#include "game/sorting/draggable_sorting.h"

namespace game {

namespace {

constexpr int kItems = 3;
// From the third snap: the praise starts after the number's voice has had its say, and the
// reload waits for the praise to end, but never comes sooner than kReloadSeconds.
constexpr double kPraiseDelaySeconds = 0.8;
constexpr double kReloadSeconds = 1.0;

template <class T>
void needThree(const std::vector<T>& list, const char* what) {
    if (list.size() < kItems) throw engine::EngineError(std::string("the shelf needs three ") + what);
}

}  // namespace

namespace {
const RunReset runReset{ShelfController::reset};
}  // namespace

void ShelfController::reset() { gameCount = 0; }

void ShelfController::start() {
    needThree(containers, "boards (containers)");
    needThree(containerText, "board labels (containerText)");
    needThree(numberObjects, "items (numberObjects)");
    if (fillObjects.empty()) throw engine::EngineError("the shelf has no pictures (fillObjects) to fill its items");

    gameCount += 1;
    engine::log(std::to_string(gameCount));
    for (int n = 1; n <= 5; ++n) numberList.push_back(n);
    FillQuestions();
    SetTargets();
    JumpleContainerPositions();
}

void ShelfController::FillQuestions() {
    for (int i = 0; i < kItems; ++i) {
        // The first two games reach only the two smallest numbers left: 1 to 4 in all.
        int m = gameCount < 3 ? 2 : static_cast<int>(numberList.size());
        int at = engine::random::range(0, m);
        int n = numberList[static_cast<size_t>(at)];
        engine::log(std::to_string(n));
        questionList.push_back(n);
        numberList.erase(numberList.begin() + at);
    }
}

void ShelfController::SetTargets() {
    for (size_t i = 0; i < kItems; ++i) {
        auto& item = numberObjects[i]->require<DraggableSorting>();
        item.target = containers[i];
        item.question = questionList[i];
        item.onPlaced.connect([self = handle<ShelfController>()](engine::ObjectHandle) {
            if (self) self->OnKeptObjectToBasket();
        });
        containerText[i]->text = std::to_string(questionList[i]);
        SetChildSprites(numberObjects[i], questionList[i]);
    }
}

void ShelfController::SetChildSprites(engine::ObjectHandle _numberObject, int _count) {
    int a = engine::random::range(0, static_cast<int>(fillObjects.size()));
    // The item's own renderer first, then its active descendants depth first.
    std::vector<engine::SpriteRenderer*> slots = _numberObject->getComponentsInChildren<engine::SpriteRenderer>();
    if (static_cast<int>(slots.size()) < _count)
        throw engine::EngineError("shelf item " + _numberObject->name() + " has " + std::to_string(slots.size()) +
                                  " picture slots, too few for " + std::to_string(_count));
    for (int k = 0; k < _count; ++k) {
        int pick = gameCount <= 4 ? a : engine::random::range(0, static_cast<int>(fillObjects.size()));
        slots[static_cast<size_t>(k)]->sprite = fillObjects[static_cast<size_t>(pick)];
    }
}

void ShelfController::JumpleContainerPositions() {
    // The labels are the boards' children and move with them; the items stay put and keep
    // their boards as targets wherever those now stand.
    for (size_t i = 0; i < kItems; ++i) {
        size_t j = static_cast<size_t>(engine::random::range(0, kItems));
        engine::Vec3 at = containers[j]->position();
        containers[j]->setPosition(containers[i]->position());
        containers[i]->setPosition(at);
    }
}

void ShelfController::OnKeptObjectToBasket() {
    SnappedCount += 1;
    if (SnappedCount < kItems) return;
    startRoutine(GameReload());
}

engine::Routine ShelfController::GameReload() {
    co_await engine::wait(kPraiseDelaySeconds);
    const double praise = numberBank().PlayAppreciation();
    co_await engine::wait(std::max(praise, kReloadSeconds - kPraiseDelaySeconds));
    reloadGame();
}

}  // namespace game

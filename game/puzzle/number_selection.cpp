// SPDX-License-Identifier: MIT
// Which numbers a puzzle game plays, with which artwork, and where its shadows go.
//
// Random order: each sprite set has a pool of its own, so a number does not come back with
// the same artwork before that pool is used up. Sequence order: 1-2-3, 4-5-6, 7-8-9-10, then
// a new pass with a newly drawn sprite set.
#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <utility>

#include "engine/error.h"
#include "game/puzzle/controller.h"

namespace game {

namespace {

std::optional<std::vector<int>>& poolOfSet(int k) {
    switch (k) {
    case 1: return StaticArrays::numsList_1;
    case 2: return StaticArrays::numsList_2;
    case 3: return StaticArrays::numsList_3;
    case 4: return StaticArrays::numsList_4;
    default: throw engine::EngineError("there is no number pool for sprite set " + std::to_string(k));
    }
}

}  // namespace

void Controller::useSpriteSet(int k) {
    const Numbers& bank = *numbers;
    switch (k) {
    case 1: currentNumbers = bank.numbers_1; currentShadows = bank.numbers_shadows_1; break;
    case 2: currentNumbers = bank.numbers_2; currentShadows = bank.numbers_shadows_2; break;
    case 3: currentNumbers = bank.numbers_3; currentShadows = bank.numbers_shadows_3; break;
    case 4: currentNumbers = bank.numbers_4; currentShadows = bank.numbers_shadows_4; break;
    default: throw engine::EngineError("the number bank has no sprite set " + std::to_string(k));
    }
}

std::vector<int> Controller::GetRandomTriplet(int size) {
    std::vector<int> result(static_cast<size_t>(size));
    typeSel = engine::random::range(1, 5);
    std::optional<std::vector<int>>& pool = poolOfSet(typeSel);
    // A pool too short for a whole game starts again full; what was left in it is dropped.
    if (!pool || static_cast<int>(pool->size()) < size) pool = std::vector<int>(nums.begin(), nums.end());
    for (int i = 0; i < size; ++i) {
        int index = engine::random::range(0, static_cast<int>(pool->size()));
        result[static_cast<size_t>(i)] = (*pool)[static_cast<size_t>(index)];
        pool->erase(pool->begin() + index);
        useSpriteSet(typeSel);
    }
    return result;
}

std::vector<int> Controller::GetNextSequence(int size) {
    std::vector<int> result(static_cast<size_t>(size));
    std::optional<std::vector<int>>& list = StaticArrays::sequencetList;
    if (!list || list->empty()) {
        list = std::vector<int>(nums.begin(), nums.end());
        StaticArrays::numberSetSelector = engine::random::range(1, 5);
    }
    for (int i = 0; i < size; ++i) {
        // The caller asks for four exactly when four are left, so this never runs dry.
        if (list->empty()) throw engine::EngineError("the number sequence ran out within a game");
        result[static_cast<size_t>(i)] = list->front();
        list->erase(list->begin());
    }
    useSpriteSet(StaticArrays::numberSetSelector);
    return result;
}

// Forward Fisher-Yates on the controller's own generator: every order equally likely.
std::vector<int> Controller::GetRandPosOfArrayList(int length) {
    std::vector<int> a(static_cast<size_t>(std::max(length, 0)));
    std::iota(a.begin(), a.end(), 0);
    for (int i = 0; i < length; ++i) {
        int j = rand.range(i, length);
        std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(j)]);
    }
    return a;
}

}  // namespace game

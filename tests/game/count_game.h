// SPDX-License-Identifier: MIT
#pragma once
// Playing the counting game on the harness the way a child does: wait for the objects and
// the boards, tap objects to count them, tap a board.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/sprite.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/counting/count_controller.h"
#include "game/ads/house_ads.h"
#include "support/game_harness.h"

namespace engine {
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace engine

namespace count_test {

using engine::ObjectHandle;
using engine::Vec2;
using engine::Vec3;
using game::testing::GameHarness;

inline game::testing::GameHarnessOptions countOptions(uint64_t seed = 1, int width = 1280, int height = 800) {
    game::testing::GameHarnessOptions o;
    o.seed = seed;
    o.width = width;
    o.height = height;
    o.firstScene = "CountScene";
    return o;
}

inline game::CountControllerScript& controller() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) throw std::runtime_error("no main camera");
    return cam->gameObject().require<game::CountControllerScript>();
}

// The number to count in the game now on screen.
inline int answer() { return controller().currentCount(); }

// Group n (1 to 9) as the scene made it, shown or not.
inline const std::vector<ObjectHandle>& groupOf(int n) {
    using Group = std::vector<ObjectHandle> game::CountControllerScript::*;
    static constexpr Group groups[] = {
        &game::CountControllerScript::countObjects_1, &game::CountControllerScript::countObjects_2,
        &game::CountControllerScript::countObjects_3, &game::CountControllerScript::countObjects_4,
        &game::CountControllerScript::countObjects_5, &game::CountControllerScript::countObjects_6,
        &game::CountControllerScript::countObjects_7, &game::CountControllerScript::countObjects_8,
        &game::CountControllerScript::countObjects_9};
    return controller().*groups[n - 1];
}

inline ObjectHandle item(int k) { return engine::find("item_" + std::to_string(k)); }
// Board i (1 to 4), shown or not.
inline ObjectHandle board(int i) { return controller().optionBoardObjects.at(static_cast<size_t>(i - 1)); }
inline std::string label(int i) {
    return board(i)->child("board_" + std::to_string(i) + "_label")->require<engine::Text>().text;
}
// The board that shows the value, or 0.
inline int boardShowing(int value) {
    for (int i = 1; i <= 4; ++i)
        if (label(i) == std::to_string(value)) return i;
    return 0;
}
inline int rightBoard() { return boardShowing(answer()); }
inline int aWrongBoard() { return rightBoard() == 1 ? 2 : 1; }

inline std::string spriteOf(ObjectHandle o) { return o->require<engine::SpriteRenderer>().sprite.name(); }
inline bool counted(ObjectHandle o) { return !o->require<engine::BoxCollider2D>().enabled(); }

// Every object of this game is in (taps are taken from now on).
inline bool waitForObjects(GameHarness& h, double maxSeconds = 5) {
    return h.runUntil([] { return controller().enableOptions; }, maxSeconds);
}

// All four boards are in and have grown to their size.
inline bool waitForBoards(GameHarness& h, double maxSeconds = 5) {
    return h.runUntil(
        [] {
            if (!controller().enableOptions) return false;
            for (int i = 1; i <= 4; ++i)
                if (!board(i)->activeSelf() || engine::tween::isTweening(board(i))) return false;
            return true;
        },
        maxSeconds);
}

inline void tapItem(GameHarness& h, int k) { h.tap(item(k)->position().xy()); }
inline void tapBoard(GameHarness& h, int i) { h.tap(board(i)->position().xy()); }

// A full-screen ad that came between games is closed, as a parent would, and the moment
// after its close passes, in which the game takes no press.
inline void closeAnyAd(GameHarness& h) {
    if (h.tapUi("AdClose")) h.runFor(game::ads::HouseAds::kHoldAfterClose + 0.05);
}

// Answers the game on screen and waits for the next one to begin (its n is drawn at once).
inline bool answerAndWaitForTheNext(GameHarness& h) {
    int n = answer();
    tapBoard(h, rightBoard());
    return h.runUntil([n] { return answer() != n; }, 3);
}

// The sounds of a clip family ("voices/male/") among sounds, in order.
inline std::vector<std::string> clipsOf(const std::vector<engine::testing::SoundEvent>& sounds,
                                        const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& s : sounds)
        if (s.clip.rfind(prefix, 0) == 0) out.push_back(s.clip);
    return out;
}

}  // namespace count_test

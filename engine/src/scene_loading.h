// SPDX-License-Identifier: MIT
#pragma once
// Scene switches and loads, as the frame loop drives them (scenes.cpp).
#include <memory>
#include <optional>
#include <vector>

#include "engine/object.h"

namespace engine {
class BackgroundLoad;
}

namespace engine::detail {

struct SceneSystem {
    int activeScene = -1;
    std::optional<int> pendingLoad;
    // When a press or release (a tap) asked for the load: the game clock of that request.
    std::optional<double> pendingLoadTappedAt, activeSceneTappedAt;
    // A scene switched this frame: at its end, free the textures only the cache still holds.
    bool releaseSpritesDue = false;
    // Also once the new scene's screen is still: what it has not drawn by then (pictures of
    // the scene before, held by objects kept across loads) goes until shown again.
    bool releaseWhenStill = false;
    std::vector<std::shared_ptr<BackgroundLoad>> backgroundLoads;

    // While a scene is built its objects wait for their awake until the whole scene stands.
    bool building = false;
    int cloning = 0;  // > 0 while instantiate copies components: their awake waits for the whole tree
    std::vector<ObjectHandle> builtObjects;  // awaiting awake once the scene is built
};

SceneSystem& scenes();

// Runs the load requested in an earlier frame, and uploads finished background loads.
void finishLoads();
// Stops every background load's worker and waits for it; the loads are dropped.
void cancelLoads();
void buildScene(int index);

}  // namespace engine::detail

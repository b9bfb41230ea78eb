// SPDX-License-Identifier: MIT
#pragma once
// Scene switches and loads, as the frame loop drives them (scenes.cpp).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"

namespace engine {
class BackgroundLoad;
struct DecodedImage;
}

namespace engine::detail {

class PictureDecoder;

struct SceneSystem {
    SceneSystem();
    ~SceneSystem();
    int activeScene = -1;
    std::optional<int> pendingLoad;
    // When a press or release (a tap) asked for the load: the game clock of that request.
    std::optional<double> pendingLoadTappedAt, activeSceneTappedAt;
    // A scene switched this frame: at its end, free the textures only the cache still holds.
    bool releaseSpritesDue = false;
    // Also once the new scene's screen is still: what it has not drawn by then (pictures of
    // the scene before, held by objects kept across loads) goes until shown again.
    bool releaseWhenStill = false;
    // unloadUnusedSprites was called: at the end of the frame, what no one holds goes.
    bool releaseUnheldDue = false;
    std::vector<std::shared_ptr<BackgroundLoad>> backgroundLoads;
    // Pictures decoded ahead on workers (loads' and prefetches'); made at the first use, none
    // where loads decode on the main thread.
    std::unique_ptr<PictureDecoder> decoder;
    bool decoderMade = false;
    // The active scene's pictures decoded ahead and not drawn yet wait for their upload, a
    // few a frame.
    bool uploading = false;
    // Inside a pass, the decoding a press or a load asks for starts once the frame is drawn:
    // its workers (and the main thread's share of starting them) would otherwise take time
    // and cores from the frame that answers the tap. The switch comes in a later pass anyway.
    bool passRunning = false;
    std::optional<int> prefetchAfterDraw, loadAfterDraw;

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
// The workers' decoder, or nullptr where pictures are decoded on the main thread.
PictureDecoder* pictureDecoder();
// Starts the decoding a pass asked for (prefetchScene, loadScene), once its frame is drawn.
void startDecodingAsked();
// A still screen: pictures decoded ahead for a scene that was not loaded are freed.
void dropPrefetches();
// The pixels decoded ahead for a sprite of that name, taken (waiting for its worker), or none.
std::optional<DecodedImage> decodedAhead(const std::string& name);
// Pictures decoded ahead for a scene that is not on go once they pass the budget.
void keepToBudget();
// After scene `index` was built: what it did not load is dropped, the rest waits for upload.
void afterSwitch(int index);
// A few of the active scene's pictures decoded ahead and not drawn yet are uploaded.
void uploadDecodedAhead();

}  // namespace engine::detail

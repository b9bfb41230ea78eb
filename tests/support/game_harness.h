// SPDX-License-Identifier: MIT
#pragma once
// A headless harness for the game: the game's build list, its statics reset, the packaged
// assets, a seed and the fixed step. Stand-in scenes can take the place of the game's own
// by name, or join the end of the list; any of them can be the first after start-up.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/error.h"
#include "engine/scene.h"
#include "engine/testing/harness.h"
#include "game/app/menu_buttons.h"
#include "game/scenes/build_list.h"

namespace game::testing {

struct GameHarnessOptions {
    uint64_t seed = 1;
    int width = 1280, height = 800;
    // The first content scene (build index 2); empty: the menu.
    std::string firstScene;
    // Preferences stored before the run.
    std::vector<std::pair<std::string, std::string>> prefs;
    // A scene here replaces the game's scene of the same name, at its index; the others
    // are added at the end.
    std::vector<engine::SceneDef> scenes;
    // The packaged assets; empty: the source tree's.
    std::string assetRoot;
    // As the command line's --lang and the device's language (game::GameOptions).
    std::string language, deviceLanguage;
    // Seconds of game time a frame advances.
    double frameStep = 1.0 / 60;
    // A table of games in place of the game's own (game::GameOptions::games); empty: the game's.
    std::vector<game::GameEntry> games;
    // Loads decode on worker threads, as in a window (off: on the main thread, repeatable).
    bool threadedLoading = false;
};

inline engine::testing::HarnessOptions harnessOptions(const GameHarnessOptions& o) {
    engine::testing::HarnessOptions h;
    h.seed = o.seed;
    h.width = o.width;
    h.height = o.height;
    h.step = o.frameStep;
    h.assetRoot = o.assetRoot.empty() ? std::string(NUMBERS_ASSETS) : o.assetRoot;
    h.resetStatics = game::resetStatics;
    h.prefs = o.prefs;
    h.threadedLoading = o.threadedLoading;
    GameOptions game;
    game.language = o.language;
    game.deviceLanguage = o.deviceLanguage;
    game.games = o.games;
    h.scenes = buildList(game);
    const size_t own = h.scenes.size();
    for (const engine::SceneDef& extra : o.scenes) {
        bool replaced = false;
        for (size_t i = 0; i < own; ++i)
            if (h.scenes[i].name == extra.name) {
                h.scenes[i] = extra;
                replaced = true;
            }
        if (!replaced) h.scenes.push_back(extra);
    }
    // As the game's own option does: the first scene takes index 2, the others follow.
    if (!o.firstScene.empty()) {
        auto first = std::find_if(h.scenes.begin() + 2, h.scenes.end(),
                                  [&](const engine::SceneDef& s) { return s.name == o.firstScene; });
        if (first == h.scenes.end()) throw engine::EngineError("no scene named \"" + o.firstScene + "\"");
        std::rotate(h.scenes.begin() + 2, first, first + 1);
    }
    return h;
}

class GameHarness : public engine::testing::Harness {
public:
    explicit GameHarness(const GameHarnessOptions& options = {}) : Harness(harnessOptions(options)) {}

    // Boots from build index 0 and runs the start-up chain until build index 2 is active
    // and its components have started.
    bool startUp(double maxSeconds = 10) {
        boot(0);
        bool reached = runUntil([] { return engine::activeSceneIndex() == 2; }, maxSeconds);
        step();
        return reached;
    }

    // Waits out the time in which a scene that a tap loaded ignores its loading buttons (the
    // second tap of a double tap), as a child's next deliberate tap does.
    void settle() { runFor(game::MenuButtons::kSettleSeconds); }

    // The full-screen ads the ad manager has shown so far.
    int interstitialsShown() const {
        int n = 0;
        for (const engine::testing::RecordedEvent& e : events("ad"))
            if (e.field("kind") == "interstitial" && e.field("action") == "show") ++n;
        return n;
    }

    // The sounds played from a frame on.
    std::vector<engine::testing::SoundEvent> soundsSince(long long frame) const {
        std::vector<engine::testing::SoundEvent> out;
        for (const auto& s : sounds())
            if (s.frame >= frame) out.push_back(s);
        return out;
    }
};

}  // namespace game::testing

// SPDX-License-Identifier: MIT
#include "game/scenes/build_list.h"

#include <algorithm>

#include "engine/error.h"
#include "game/ads/ad_manager_recipe.h"
#include "game/app/frame.h"
#include "game/app/static_arrays.h"
#include "game/gate/parental_control_script.h"
#include "game/scenes/games.h"
#include "game/scenes/scenes.h"

namespace game {

namespace {

// Every content scene: the menu first, then each game of the table in its order.
std::vector<engine::SceneDef> contentScenes(const std::vector<GameEntry>& table) {
    std::vector<engine::SceneDef> out{scenes::menuScene(table)};
    for (const GameEntry& g : table) out.push_back(sceneOf(g));
    return out;
}

}  // namespace

std::vector<engine::SceneDef> buildList(const GameOptions& options) {
    std::vector<engine::SceneDef> content = contentScenes(options.games.empty() ? games() : options.games);
    if (!options.firstScene.empty()) {
        auto first = std::find_if(content.begin(), content.end(),
                                  [&](const engine::SceneDef& s) { return s.name == options.firstScene; });
        if (first == content.end()) {
            std::string known;
            for (const engine::SceneDef& s : content) known += (known.empty() ? "" : ", ") + s.name;
            throw engine::EngineError("no scene named \"" + options.firstScene + "\"; the scenes are " + known);
        }
        // It takes index 2; the others keep their order after it.
        std::rotate(content.begin(), first, first + 1);
    }
    // The start-up load decodes what the first content scene declares and checks, under the
    // loading bar, what every other one does: a missing file stops the run before play, while
    // each scene's pictures and sounds take memory only while a scene that uses them is on.
    engine::SceneDef& first = content.front();
    auto addOnce = [](std::vector<std::string>& later, const std::vector<std::string>& own, const std::string& p) {
        if (std::find(own.begin(), own.end(), p) == own.end() && std::find(later.begin(), later.end(), p) == later.end())
            later.push_back(p);
    };
    for (size_t i = 1; i < content.size(); ++i) {
        for (const std::string& p : content[i].sprites) addOnce(first.laterSprites, first.sprites, p);
        for (const std::string& p : content[i].sounds) addOnce(first.laterSounds, first.sounds, p);
    }
    std::vector<engine::SceneDef> list{scenes::startScene(), scenes::loadingScene(options.language, options.deviceLanguage)};
    list.insert(list.end(), content.begin(), content.end());
    return list;
}

// The app frame's, the ads' and the parental gate's statics, then the run state with each
// game's own statics.
void resetStatics() {
    StaticArrays::reset();
    resetAdStatics();
    ParentalControlScript::reset();
    resetRun();
}

}  // namespace game

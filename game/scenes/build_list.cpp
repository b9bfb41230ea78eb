#include "game/scenes/build_list.h"

#include <algorithm>

#include "engine/error.h"
#include "game/ads/ad_manager_recipe.h"
#include "game/app/static_arrays.h"
#include "game/gate/parental_control_script.h"
#include "game/scenes/games.h"
#include "game/scenes/scenes.h"

namespace game {

namespace {

// Every content scene: the menu first, then each game of the table in its order.
std::vector<engine::SceneDef> contentScenes() {
    std::vector<engine::SceneDef> out{scenes::menuScene()};
    for (const GameEntry& g : games()) out.push_back(sceneOf(g));
    return out;
}

}  // namespace

std::vector<engine::SceneDef> buildList(const GameOptions& options) {
    std::vector<engine::SceneDef> content = contentScenes();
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
    // The start-up load decodes what every content scene declares, under the loading bar,
    // so later plain loads find their pictures and sounds ready.
    engine::SceneDef& first = content.front();
    for (size_t i = 1; i < content.size(); ++i) {
        for (const std::string& p : content[i].sprites)
            if (std::find(first.sprites.begin(), first.sprites.end(), p) == first.sprites.end())
                first.sprites.push_back(p);
        for (const std::string& p : content[i].sounds)
            if (std::find(first.sounds.begin(), first.sounds.end(), p) == first.sounds.end()) first.sounds.push_back(p);
    }
    std::vector<engine::SceneDef> list{scenes::startScene(), scenes::loadingScene()};
    list.insert(list.end(), content.begin(), content.end());
    return list;
}

// The app frame's, the ads' and the parental gate's statics, then each game's.
void resetStatics() {
    StaticArrays::reset();
    resetAdStatics();
    ParentalControlScript::reset();
    for (const GameEntry& g : games())
        if (g.resetStatics) g.resetStatics();
}

}  // namespace game

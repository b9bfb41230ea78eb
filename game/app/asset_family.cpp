// SPDX-License-Identifier: MIT
#include "game/app/asset_family.h"

namespace game {

// Expands numbered asset families into paths and loads them in order as sprites, effects or
// voices. Entry k is the asset numbered first + k, so a count of 3 with first at 1 gives 1, 2 and
// 3; a count of zero gives an empty list.
std::vector<std::string> AssetFamily::paths() const {
    std::vector<std::string> out;
    for (int k = 0; k < count; ++k) out.push_back(path(k));
    return out;
}

std::vector<engine::Sprite> loadSprites(const AssetFamily& family, float pixelsPerUnit) {
    std::vector<engine::Sprite> out;
    for (const std::string& p : family.paths()) out.push_back(engine::Sprite::load(p, pixelsPerUnit));
    return out;
}

std::vector<engine::AudioClip> loadEffects(const AssetFamily& family) {
    std::vector<engine::AudioClip> out;
    for (const std::string& p : family.paths()) out.push_back(engine::AudioClip::loadEffect(p));
    return out;
}

std::vector<engine::AudioClip> loadVoices(const AssetFamily& family) {
    std::vector<engine::AudioClip> out;
    for (const std::string& p : family.paths()) out.push_back(engine::AudioClip::load(p));
    return out;
}

void addPaths(std::vector<std::string>& list, std::initializer_list<AssetFamily> families) {
    // Appends to what the list already holds and keeps duplicates.
    for (const AssetFamily& f : families)
        for (std::string& p : f.paths()) list.push_back(std::move(p));
}

}  // namespace game

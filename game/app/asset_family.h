// SPDX-License-Identifier: MIT
#pragma once
// Numbered families of assets ("sfx/wrong_1" … "sfx/wrong_3"), declared once by a scene
// builder: the builder loads through them, and its scene's asset lists are made from the same
// declarations, so the two cannot drift apart.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/sprite.h"

namespace game {

struct AssetFamily {
    const char* prefix;
    int count;
    int first = 1;

    std::string path(int k) const { return prefix + std::to_string(first + k); }  // k from 0
    std::vector<std::string> paths() const;
};

std::vector<engine::Sprite> loadSprites(const AssetFamily& family, float pixelsPerUnit = 100);
// Sound effects: one that cannot be decoded is skipped (and logged); the scene still builds.
std::vector<engine::AudioClip> loadEffects(const AssetFamily& family);
// Voices and other clips the game cannot do without: one that is missing fails the start.
std::vector<engine::AudioClip> loadVoices(const AssetFamily& family);

// Adds each path of the families to a scene's list.
void addPaths(std::vector<std::string>& list, std::initializer_list<AssetFamily> families);

}  // namespace game

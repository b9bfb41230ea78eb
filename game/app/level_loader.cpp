// SPDX-License-Identifier: MIT
#include "game/app/level_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/app.h"
#include "engine/scene.h"

namespace game {

namespace {

// Nearest whole number; a value exactly halfway goes to the even neighbour.
float roundHalfEven(float x) {
    float down = std::floor(x);
    float diff = x - down;
    if (diff < 0.5f) return down;
    if (diff > 0.5f) return down + 1;
    return std::fmod(down, 2.0f) == 0 ? down : down + 1;
}

// The shortest text that reads back as the same float: "0.5", "1", "0.45".
std::string shortest(float v) {
    char buf[32];
    // %g would write a whole number such as 50 as 5e+01.
    if (v == std::trunc(v) && std::fabs(v) < 1e9f) {
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
        return buf;
    }
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

}  // namespace

LoadProgressView loadProgressView(float progress) {
    LoadProgressView view;
    view.value = std::clamp(progress / 0.9f, 0.0f, 1.0f);
    view.percent = shortest(roundHalfEven(view.value * 100.0f)) + "%";
    view.logLine = shortest(view.value);
    return view;
}

void LevelLoader::LoadLevel(int sceneIndex) { startRoutine(LoadSceneAsynchronously(sceneIndex)); }

engine::Routine LevelLoader::LoadSceneAsynchronously(int sceneIndex) {
    std::shared_ptr<engine::AsyncOperation> operation = engine::loadSceneAsync(sceneIndex);
    operation->allowSceneActivation = true;
    // Usually ends with this component: the new scene replaces the loader's scene.
    while (!operation->isDone()) {
        LoadProgressView view = loadProgressView(operation->progress());
        slider->setValue(view.value);
        textMeshProgress->text = view.percent;
        engine::log(view.logLine);
        co_await engine::nextFrame();
    }
}

}  // namespace game

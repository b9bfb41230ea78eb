// SPDX-License-Identifier: MIT
#pragma once
// A component that records its hooks into a list the test owns.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace probe {

using Journal = std::vector<std::string>;

class Probe : public engine::Behaviour<Probe> {
public:
    Journal* journal = nullptr;
    std::string tag = "p";
    int setting = 0;            // a field the scene sets after adding the component
    int settingSeenInAwake = -1;
    bool throwInUpdate = false;

    void note(const std::string& what) const {
        if (journal) journal->push_back(tag + ":" + what);
    }
    void awake() override {
        settingSeenInAwake = setting;
        note("awake");
    }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override {
        note("update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void onMouseDown() override { note("down"); }
    void onMouseUp() override { note("up"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
};

inline int count(const Journal& j, const std::string& entry) {
    int n = 0;
    for (const auto& e : j) n += e == entry;
    return n;
}

}  // namespace probe

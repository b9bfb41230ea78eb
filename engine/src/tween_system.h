// SPDX-License-Identifier: MIT
#pragma once
// The running tweens of a run (tween.cpp).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace engine::detail {

struct Tween {
    ObjectHandle object;
    TransformProperty property = TransformProperty::Position;
    bool shake = false;
    bool world = true;
    bool hasStart = false;  // "to" and shake tweens read their start when the delay ends
    bool dead = false;
    Ease curve = Ease::ExpoOut;
    Vec3 start;  // a shake's rest position
    Vec3 end;    // a shake's amount
    double duration = 0;
    double delay = 0;
    double elapsed = 0;
    long long startFrame = 0;
    std::function<void()> onComplete;
};

// An object's tween of one property: there is at most one live at a time.
struct TweenKey {
    uint32_t index, generation;
    TransformProperty property;
    bool operator==(const TweenKey& o) const {
        return index == o.index && generation == o.generation && property == o.property;
    }
};
struct TweenKeyHash {
    size_t operator()(const TweenKey& k) const {
        return std::hash<uint64_t>()((uint64_t{k.index} << 32 | k.generation) * 3 + static_cast<uint64_t>(k.property));
    }
};
inline TweenKey keyOf(const ObjectHandle& object, TransformProperty property) {
    return {object.index(), object.generation(), property};
}

struct TweenSystem {
    std::vector<Tween> tweens;  // in start order; dead ones are dropped at the end of a step
    // Where each live tween is in the list, so that replacing or stopping one (each set of
    // a position, every restart) costs the same however many tweens run.
    std::unordered_map<TweenKey, size_t, TweenKeyHash> live;

    void kill(const TweenKey& key) {
        auto it = live.find(key);
        if (it == live.end()) return;
        tweens[it->second].dead = true;
        live.erase(it);
    }
    // After the list was compacted: the positions moved.
    void reindex() {
        live.clear();
        for (size_t i = 0; i < tweens.size(); ++i)
            if (!tweens[i].dead) live[keyOf(tweens[i].object, tweens[i].property)] = i;
    }
};

}  // namespace engine::detail

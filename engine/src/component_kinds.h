// SPDX-License-Identifier: MIT
#pragma once
// Components that a system walks every frame (cameras, canvases, labels, animations, and the
// physics world's bodies and colliders), each kind in a list of its own: registered once when
// the component is added, so the system never looks at the others. A list keeps creation
// order; a removed component's handle goes empty and is dropped at the end of the frame.
#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/handle.h"

namespace engine {
class Component;
class Camera;
class Canvas;
class Text;
}  // namespace engine

namespace engine::detail {

struct ComponentKinds {
    std::vector<Handle<Camera>> cameras;
    std::vector<Handle<Canvas>> canvases;
    std::vector<Handle<Text>> labels;
    // Animators and particle systems: while one runs, the frame has work.
    std::vector<Handle<Component>> animated;
    // The kinds each class of component is, found out at its first registration.
    std::unordered_map<std::type_index, uint8_t> kindsOfClass;
};

// Adds a component just attached to the lists of the kinds it is (the physics world's too).
void registerKinds(Component& component);
// Drops the handles of removed components (from the physics world's lists too).
void compactKinds();

}  // namespace engine::detail

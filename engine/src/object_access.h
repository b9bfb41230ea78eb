// SPDX-License-Identifier: MIT
#pragma once
// Engine-internal access to the private state of objects and components.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {

// Gives engine code direct references to the private fields of objects and components, so it can
// read and overwrite bookkeeping that games cannot reach. The accessors hold no state and check
// nothing, so a write lands straight in the object. When an object is made, the store creates it
// here and stamps its slot and generation before taking its handle.
struct ObjectAccess {
    // The caller owns the raw pointer; makeObject wraps it in a unique_ptr at once.
    static GameObject* create() { return new GameObject(); }
    static uint32_t& slot(GameObject& o) { return o.slot_; }
    static uint32_t& generation(GameObject& o) { return o.generation_; }
    static int& scene(GameObject& o) { return o.scene_; }
    static bool& active(GameObject& o) { return o.active_; }
    static bool& isTemplate(GameObject& o) { return o.template_; }
    static bool& destroying(GameObject& o) { return o.destroying_; }
    static std::vector<ObjectHandle>& children(GameObject& o) { return o.children_; }
    static ObjectHandle& parent(GameObject& o) { return o.parent_; }
    static std::vector<std::unique_ptr<Component>>& components(GameObject& o) { return o.components_; }
    static void attach(GameObject& o, std::unique_ptr<Component> c) { o.attach(std::move(c)); }
    // Assigns the three local fields directly, bypassing the public setters.
    static void setRaw(GameObject& o, Vec3 p, Vec3 e, Vec3 s) {
        o.localPosition_ = p;
        o.localEuler_ = e;
        o.localScale_ = s;
    }
};

struct ComponentAccess {
    static bool& awoken(Component& c) { return c.awoken_; }
    static bool& started(Component& c) { return c.started_; }
    static bool& live(Component& c) { return c.live_; }
    static uint32_t& slot(Component& c) { return c.slot_; }
    static uint32_t& generation(Component& c) { return c.generation_; }
    static ObjectHandle& owner(Component& c) { return c.owner_; }
};

}  // namespace engine

// SPDX-License-Identifier: MIT
// The slot tables and creation-order lists behind objects and components.
#include "object_store.h"

#include <algorithm>
#include <atomic>

#include "context.h"
#include "object_access.h"

namespace engine::detail {

uint32_t freshGeneration() {
    static std::atomic<uint32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

GameObject* resolveObject(uint32_t index, uint32_t generation) {
    return hasContext() ? ctx().world.objects.get(index, generation) : nullptr;
}

Component* resolveComponent(uint32_t index, uint32_t generation) {
    return hasContext() ? ctx().world.components.get(index, generation) : nullptr;
}

ObjectHandle makeObject(std::string name, ObjectHandle parent, bool isTemplate) {
    Context& c = ctx();
    std::unique_ptr<GameObject> owned(ObjectAccess::create());
    GameObject& o = *owned;
    auto key = c.world.objects.insert(std::move(owned));
    o.setName(std::move(name));
    ObjectAccess::slot(o) = key.index;
    ObjectAccess::generation(o) = key.generation;
    ObjectAccess::scene(o) = c.activeScene;
    ObjectAccess::isTemplate(o) = isTemplate;
    ObjectHandle h = o.handle();
    if (parent) o.setParent(parent, false);
    c.world.objectOrder.push_back(h);
    if (c.building) c.builtObjects.push_back(h);
    return h;
}

void registerComponent(Component& comp) {
    Context& c = ctx();
    auto key = c.world.components.insert(&comp);
    ComponentAccess::slot(comp) = key.index;
    ComponentAccess::generation(comp) = key.generation;
    c.world.componentOrder.push_back(comp.handle());
    registerKinds(c.world.kinds, comp);
}

void releaseComponentSlot(Component& comp) {
    Context& c = ctx();
    uint32_t slot = ComponentAccess::slot(comp);
    if (c.world.components.get(slot, ComponentAccess::generation(comp)) != &comp) return;
    c.world.components.release(slot);
}

void compactOrders() {
    Context& c = ctx();
    c.world.objectOrder.erase(std::remove_if(c.world.objectOrder.begin(), c.world.objectOrder.end(),
                                       [](const ObjectHandle& h) { return !h.valid(); }),
                        c.world.objectOrder.end());
    c.world.componentOrder.erase(std::remove_if(c.world.componentOrder.begin(), c.world.componentOrder.end(),
                                          [](const Handle<Component>& h) { return !h.valid(); }),
                           c.world.componentOrder.end());
    compactKinds(c.world.kinds);
    c.world.graveyard.clear();
    c.world.graveyardComponents.clear();
}

}  // namespace engine::detail

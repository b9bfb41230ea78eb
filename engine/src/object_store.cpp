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
    return hasContext() ? ctx().objects.get(index, generation) : nullptr;
}

Component* resolveComponent(uint32_t index, uint32_t generation) {
    return hasContext() ? ctx().components.get(index, generation) : nullptr;
}

ObjectHandle makeObject(std::string name, ObjectHandle parent, bool isTemplate) {
    Context& c = ctx();
    std::unique_ptr<GameObject> owned(ObjectAccess::create());
    GameObject& o = *owned;
    auto key = c.objects.insert(std::move(owned));
    o.setName(std::move(name));
    ObjectAccess::slot(o) = key.index;
    ObjectAccess::generation(o) = key.generation;
    ObjectAccess::scene(o) = c.activeScene;
    ObjectAccess::isTemplate(o) = isTemplate;
    ObjectHandle h = o.handle();
    if (parent) o.setParent(parent, false);
    c.objectOrder.push_back(h);
    if (c.building) c.builtObjects.push_back(h);
    return h;
}

void registerComponent(Component& comp) {
    Context& c = ctx();
    auto key = c.components.insert(&comp);
    ComponentAccess::slot(comp) = key.index;
    ComponentAccess::generation(comp) = key.generation;
    c.componentOrder.push_back(comp.handle());
    registerKinds(c.kinds, comp);
}

void releaseComponentSlot(Component& comp) {
    Context& c = ctx();
    uint32_t slot = ComponentAccess::slot(comp);
    if (c.components.get(slot, ComponentAccess::generation(comp)) != &comp) return;
    c.components.release(slot);
}

void compactOrders() {
    Context& c = ctx();
    c.objectOrder.erase(std::remove_if(c.objectOrder.begin(), c.objectOrder.end(),
                                       [](const ObjectHandle& h) { return !h.valid(); }),
                        c.objectOrder.end());
    c.componentOrder.erase(std::remove_if(c.componentOrder.begin(), c.componentOrder.end(),
                                          [](const Handle<Component>& h) { return !h.valid(); }),
                           c.componentOrder.end());
    compactKinds(c.kinds);
    c.graveyard.clear();
    c.graveyardComponents.clear();
}

}  // namespace engine::detail

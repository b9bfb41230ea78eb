// SPDX-License-Identifier: MIT
// The slot tables and creation-order lists behind objects and components.
#include "object_store.h"

#include <algorithm>
#include <atomic>

#include "object_access.h"
#include "run_state.h"
#include "scene_loading.h"

namespace engine::detail {

// Hands out 1, 2, 3 and so on from one process-wide counter. The atomic add gives concurrent
// callers different numbers, and relaxed order is enough because no other data is published
// through it.
uint32_t freshGeneration() {
    static std::atomic<uint32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// The running check comes first, so a handle used outside a run yields nullptr without world()
// being touched.
GameObject* resolveObject(uint32_t index, uint32_t generation) {
    return engineRunning() ? world().objects.get(index, generation) : nullptr;
}

Component* resolveComponent(uint32_t index, uint32_t generation) {
    return engineRunning() ? world().components.get(index, generation) : nullptr;
}

ObjectHandle makeObject(std::string name, ObjectHandle parent, bool isTemplate) {
    ObjectWorld& objects = world();
    SceneSystem& scenes = detail::scenes();
    std::unique_ptr<GameObject> owned(ObjectAccess::create());
    // Taken before the unique_ptr is moved into the table: the move hands over ownership but
    // leaves the object at the same address, so this reference stays good.
    GameObject& o = *owned;
    auto key = objects.objects.insert(std::move(owned));
    o.setName(std::move(name));
    ObjectAccess::slot(o) = key.index;
    ObjectAccess::generation(o) = key.generation;
    ObjectAccess::scene(o) = scenes.activeScene;
    ObjectAccess::isTemplate(o) = isTemplate;
    ObjectHandle h = o.handle();
    if (parent) o.setParent(parent, false);
    objects.objectOrder.push_back(h);
    if (scenes.building) scenes.builtObjects.push_back(h);
    return h;
}

void registerComponent(Component& comp) {
    ObjectWorld& objects = world();
    auto key = objects.components.insert(&comp);
    // Slot and generation are stored before handle() is called for the order list, as in
    // makeObject.
    ComponentAccess::slot(comp) = key.index;
    ComponentAccess::generation(comp) = key.generation;
    objects.componentOrder.push_back(comp.handle());
    registerKinds(comp);
}

void releaseComponentSlot(Component& comp) {
    ObjectWorld& objects = world();
    uint32_t slot = ComponentAccess::slot(comp);
    // Releases only while the slot still holds this very component, so a repeated call cannot
    // empty a slot that has since gone to another.
    if (objects.components.get(slot, ComponentAccess::generation(comp)) != &comp) return;
    objects.components.release(slot);
}

void compactOrders() {
    ObjectWorld& objects = world();
    // remove_if keeps the survivors in creation order: A, an empty handle, C becomes A, C.
    objects.objectOrder.erase(std::remove_if(objects.objectOrder.begin(), objects.objectOrder.end(),
                                       [](const ObjectHandle& h) { return !h.valid(); }),
                        objects.objectOrder.end());
    objects.componentOrder.erase(std::remove_if(objects.componentOrder.begin(), objects.componentOrder.end(),
                                          [](const Handle<Component>& h) { return !h.valid(); }),
                           objects.componentOrder.end());
    compactKinds();
    // Removed objects stay allocated until this point, after the lists have been compacted.
    objects.graveyard.clear();
    objects.graveyardComponents.clear();
}

}  // namespace engine::detail

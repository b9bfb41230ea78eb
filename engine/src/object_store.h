// SPDX-License-Identifier: MIT
#pragma once
// Every object and component of a run, by slot (for handles) and in creation order, and
// the lists of the kinds systems walk (object_store.cpp).
#include <memory>
#include <string>
#include <vector>

#include "component_kinds.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "slot_table.h"

namespace engine::detail {

struct ObjectWorld {
    SlotTable<std::unique_ptr<GameObject>> objects;
    SlotTable<Component*> components;  // owned by their objects
    std::vector<ObjectHandle> objectOrder;          // compacted each frame
    std::vector<Handle<Component>> componentOrder;  // likewise
    ComponentKinds kinds;
    std::vector<std::unique_ptr<GameObject>> graveyard;  // removed this frame, freed at its end
    std::vector<std::unique_ptr<Component>> graveyardComponents;
};

ObjectWorld& world();

ObjectHandle makeObject(std::string name, ObjectHandle parent, bool isTemplate);
// Gives a component just attached to its object a slot, a place in creation order and in
// the lists of its kinds.
void registerComponent(Component& component);
// Empties a component's slot: its handles go empty.
void releaseComponentSlot(Component& component);
// Drops removed objects and components from the order lists and frees their memory.
void compactOrders();

}  // namespace engine::detail

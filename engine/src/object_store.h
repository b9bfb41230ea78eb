#pragma once
// Making objects and keeping the creation-order lists (object_store.cpp).
#include <string>

#include "engine/handle.h"

namespace engine {
class Component;
}

namespace engine::detail {

ObjectHandle makeObject(std::string name, ObjectHandle parent, bool isTemplate);
// Gives a component just attached to its object a slot, a place in creation order and in
// the lists of its kinds.
void registerComponent(Component& component);
// Empties a component's slot: its handles go empty.
void releaseComponentSlot(Component& component);
// Drops removed objects and components from the order lists and frees their memory.
void compactOrders();

}  // namespace engine::detail

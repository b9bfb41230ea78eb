// SPDX-License-Identifier: MIT
#pragma once
// When components' hooks run (lifecycle.cpp): awake, enable and disable, start, update,
// and removal of objects and components.
#include <functional>
#include <vector>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::detail {

// Runs a callback, containing any exception to it and logging the object and component.
void guarded(Component& c, const char* hook, const std::function<void()>& fn);
// Starts or stops a component taking part in play (onEnable / onDisable).
void setLive(Component& c, bool live);
void awakeComponent(Component& c);
void awakeObject(GameObject& object);
void awakeTree(GameObject& root);
// The tree went inactive: onDisable and routines stopped, for every component in it.
void disableTree(GameObject& root);
// Components of an object that take part in play (awoken, active and enabled).
std::vector<Component*> liveComponentsOf(GameObject& object);

// Removal at once of an object tree, or of one component.
void removeNow(GameObject& object);
void removeComponentNow(Component& c);

// Frame steps.
void runStarts();
void runUpdates();
void awakeBuilt();
// Removes every object not kept across loads.
void unloadScene();

}  // namespace engine::detail

// SPDX-License-Identifier: MIT
#pragma once
// Making, finding and removing game objects.
#include <string>
#include <string_view>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

// A new active object in the current scene (or under parent). While a scene is being
// built, its awake calls wait until the whole scene is built.
ObjectHandle createObject(std::string name, ObjectHandle parent = {});
// A template: kept out of play (no callbacks, not found, not drawn) and only copied.
// The copy takes the template's own active flag.
ObjectHandle createTemplate(std::string name);

// The first active object of that name, in every loaded scene and among the kept ones.
ObjectHandle find(std::string_view name);
// Every active object of that name.
std::vector<ObjectHandle> findAll(std::string_view name);

// Deep copy of an object tree with its components, named "<name>(Clone)", placed at a
// world position and rotation, optionally under a parent. Its awake calls run before
// this returns.
ObjectHandle instantiate(ObjectHandle original, Vec3 position, Vec3 eulerAngles = {}, ObjectHandle parent = {});
ObjectHandle instantiate(ObjectHandle original);

// Removal at the end of the frame (or at the end of the frame in which the delay ends).
// Removing twice is harmless.
void destroy(ObjectHandle object, double delay = 0);
// Removal at once: onDisable, onDestroy, routines stopped, delayed calls dropped.
void destroyNow(ObjectHandle object);
// Removes one component at the end of the frame.
void destroy(Handle<Component> component);

// Keeps the object (a root object) alive across scene loads.
void dontDestroyOnLoad(ObjectHandle object);

}  // namespace engine

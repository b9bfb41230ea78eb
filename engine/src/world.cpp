// SPDX-License-Identifier: MIT
// The world functions: making, finding, copying and removing game objects.
#include "engine/world.h"

#include "lifecycle.h"
#include "object_access.h"
#include "object_store.h"
#include "observers.h"
#include "scene_loading.h"

namespace engine {

ObjectHandle createObject(std::string name, ObjectHandle parent) {
    return detail::makeObject(std::move(name), parent, false);
}

ObjectHandle createTemplate(std::string name) { return detail::makeObject(std::move(name), {}, true); }

// Goes through the objects in registry order and returns the first active match; inactive objects
// are passed over, and no match gives an empty handle.
ObjectHandle find(std::string_view name) {
    for (const ObjectHandle& h : detail::world().objectOrder)
        if (GameObject* o = h.get(); o && o->name() == name && o->activeInHierarchy()) return h;
    return {};
}

std::vector<ObjectHandle> findAll(std::string_view name) {
    std::vector<ObjectHandle> out;
    for (const ObjectHandle& h : detail::world().objectOrder)
        if (GameObject* o = h.get(); o && o->name() == name && o->activeInHierarchy()) out.push_back(h);
    return out;
}

namespace {
// Copies one object, then its children recursively under the new one. The children keep their
// names.
ObjectHandle cloneTree(const GameObject& src, ObjectHandle parent, std::string name) {
    ObjectHandle h = detail::makeObject(std::move(name), {}, false);
    GameObject& o = *h;
    ObjectAccess::active(o) = src.activeSelf();
    // Local values are written raw and the parent is linked by hand, so the copy keeps its local
    // placement without any conversion.
    ObjectAccess::setRaw(o, src.localPosition(), src.localEulerAngles(), src.localScale());
    if (parent) {
        ObjectAccess::parent(o) = parent;
        ObjectAccess::children(*parent).push_back(h);
    }
    for (auto& comp : src.components()) {
        std::unique_ptr<Component> copy = comp->clone();
        ObjectAccess::attach(o, std::move(copy));
    }
    for (const ObjectHandle& ch : src.children())
        if (GameObject* child = ch.get()) cloneTree(*child, h, child->name());
    return h;
}
}  // namespace

ObjectHandle instantiate(ObjectHandle original, Vec3 position, Vec3 eulerAngles, ObjectHandle parent) {
    GameObject& src = *original;
    detail::SceneSystem& scenes = detail::scenes();
    // Raised for the whole copy and lowered on both ways out; a throwing clone would otherwise
    // leave the count up for the rest of the run.
    ++scenes.cloning;
    ObjectHandle h;
    try {
        h = cloneTree(src, {}, src.name() + "(Clone)");
    } catch (...) {
        --scenes.cloning;
        throw;
    }
    --scenes.cloning;
    GameObject& o = *h;
    // The parent must come first: position and angles are world values, and their local form
    // depends on it.
    if (parent) o.setParent(parent, false);
    o.setPosition(position);
    o.setEulerAngles(eulerAngles);
    detail::notify([&](Observer& ob) { ob.onSpawn(o.name(), o.position()); });
    // Observers hear of the spawn before the copy awakes. While a scene is being built, awaking is
    // not done here.
    if (!scenes.building) detail::awakeTree(o);
    return h;
}

ObjectHandle instantiate(ObjectHandle original) {
    GameObject& src = *original;
    // The copy becomes a sibling of the original, in the same world position and rotation.
    return instantiate(original, src.position(), src.eulerAngles(), src.parent());
}

void destroyNow(ObjectHandle object) {
    GameObject* o = object.get();
    if (!o) return;
    // Copied because the object may be gone when the observers are told.
    std::string name = o->name();
    detail::removeNow(*o);
    detail::notify([&](Observer& ob) { ob.onDestroy(name); });
}

void dontDestroyOnLoad(ObjectHandle object) {
    // Climbs to the topmost ancestor, so marking a child marks the root of its tree.
    GameObject* o = &*object;
    while (GameObject* p = o->parent().get()) o = p;
    ObjectAccess::scene(*o) = -1;
}

}  // namespace engine

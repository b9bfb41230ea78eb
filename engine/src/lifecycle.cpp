// SPDX-License-Identifier: MIT
// When components' hooks run: awake, onEnable and onDisable, start, update, onDestroy.
// The frame's order is written down in engine.cpp; the hooks' own order in component.h.
#include "lifecycle.h"

#include <algorithm>
#include <utility>

#include "delayed_calls.h"
#include "engine/app.h"
#include "engine/world.h"
#include "idle.h"
#include "object_access.h"
#include "object_store.h"
#include "routine_system.h"
#include "scene_loading.h"

namespace engine::detail {

namespace {

template <class F>
void forTree(GameObject& root, F&& f) {
    f(root);
    for (const ObjectHandle& ch : std::vector<ObjectHandle>(root.children()))
        if (GameObject* o = ch.get()) forTree(*o, f);
}

// The tree under root, pre-order, each marked as being removed.
std::vector<ObjectHandle> markTree(GameObject& root) {
    std::vector<ObjectHandle> tree;
    forTree(root, [&](GameObject& o) {
        ObjectAccess::destroying(o) = true;
        tree.push_back(o.handle());
    });
    return tree;
}

// Calls fn on every component of the tree, through handles: a hook may add or remove some.
template <class F>
void forEachComponent(const std::vector<ObjectHandle>& tree, F&& fn) {
    for (const ObjectHandle& h : tree) {
        GameObject* o = h.get();
        if (!o) continue;
        std::vector<Handle<Component>> snapshot;
        for (auto& p : o->components()) snapshot.push_back(p->handle());
        for (const Handle<Component>& ch : snapshot)
            if (Component* comp = ch.get()) fn(*comp);
    }
}

// What removal does to a component once its hooks have run: no routines, no delayed calls,
// handles empty.
void detachComponent(Component& comp) {
    stopRoutinesOf(comp);
    dropCallsOf(comp);
    releaseComponentSlot(comp);
}

}  // namespace

void guarded(Component& c, const char* hook, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        GameObject* o = c.object().get();
        logError((o ? o->name() : std::string("<removed>")) + "/" + c.typeName() + "." + hook + ": " + e.what());
    } catch (...) {
        GameObject* o = c.object().get();
        logError((o ? o->name() : std::string("<removed>")) + "/" + c.typeName() + "." + hook + ": unknown error");
    }
}

void setLive(Component& c, bool live) {
    bool& l = ComponentAccess::live(c);
    if (l == live) return;
    l = live;
    noteChange();
    if (live) idleState().startsDue = true;
    if (live) {
        guarded(c, "onEnable", [&] { c.onEnable(); });
    } else {
        guarded(c, "onDisable", [&] { c.onDisable(); });
    }
}

void awakeComponent(Component& c) {
    if (!ComponentAccess::awoken(c)) {
        ComponentAccess::awoken(c) = true;
        guarded(c, "awake", [&] { c.awake(); });
    }
    if (c.handle().valid() && c.enabled() && c.object()->activeInHierarchy()) setLive(c, true);
}

void awakeObject(GameObject& o) {
    if (!o.activeInHierarchy()) return;
    ObjectHandle h = o.handle();
    for (size_t i = 0; h.valid() && i < o.components().size(); ++i) awakeComponent(*o.components()[i]);
}

void awakeTree(GameObject& root) {
    ObjectHandle h = root.handle();
    awakeObject(root);
    if (!h.valid()) return;
    for (const ObjectHandle& ch : std::vector<ObjectHandle>(root.children()))
        if (GameObject* o = ch.get()) awakeTree(*o);
}

void disableTree(GameObject& root) {
    forTree(root, [](GameObject& o) {
        // A hook may add or remove components: walk a snapshot of handles.
        std::vector<Handle<Component>> snapshot;
        for (auto& p : o.components()) snapshot.push_back(p->handle());
        for (const Handle<Component>& h : snapshot) {
            Component* comp = h.get();
            if (!comp) continue;
            setLive(*comp, false);
            stopRoutinesOf(*comp);
        }
    });
}

std::vector<Component*> liveComponentsOf(GameObject& o) {
    std::vector<Component*> out;
    for (auto& comp : o.components())
        if (ComponentAccess::awoken(*comp) && comp->isActiveAndEnabled()) out.push_back(comp.get());
    return out;
}

void removeNow(GameObject& root) {
    if (ObjectAccess::destroying(root)) return;
    ObjectWorld& objects = world();
    std::vector<ObjectHandle> tree = markTree(root);
    // onDisable across the whole tree first, then onDestroy, as a unit.
    forEachComponent(tree, [](Component& comp) {
        setLive(comp, false);
        stopRoutinesOf(comp);
    });
    forEachComponent(tree, [](Component& comp) {
        if (ComponentAccess::awoken(comp)) guarded(comp, "onDestroy", [&] { comp.onDestroy(); });
    });
    if (GameObject* p = root.parent().get()) {
        auto& siblings = ObjectAccess::children(*p);
        siblings.erase(std::remove(siblings.begin(), siblings.end(), root.handle()), siblings.end());
    }
    // Objects those hooks made under the tree go with it.
    tree = markTree(root);
    // Handles go empty now; the memory is freed at the end of the frame, since a callback of
    // one of these objects may still be on the stack.
    for (const ObjectHandle& h : tree) {
        GameObject* o = h.get();
        if (!o) continue;
        for (auto& comp : o->components()) detachComponent(*comp);
        objects.graveyard.push_back(objects.objects.release(ObjectAccess::slot(*o)));
    }
}

void removeComponentNow(Component& comp) {
    GameObject* o = comp.object().get();
    if (!o) return;
    setLive(comp, false);
    if (ComponentAccess::awoken(comp)) guarded(comp, "onDestroy", [&] { comp.onDestroy(); });
    detachComponent(comp);
    auto& list = ObjectAccess::components(*o);
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &comp) {
            world().graveyardComponents.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
}

void runStarts() {
    // Only a component that went live can be waiting for its start: a pass with none goes
    // over no component here.
    if (!std::exchange(idleState().startsDue, false)) return;
    const std::vector<Handle<Component>>& order = world().componentOrder;
    size_t n = order.size();
    for (size_t i = 0; i < n; ++i) {
        Component* comp = order[i].get();
        if (!comp || ComponentAccess::started(*comp) || !ComponentAccess::awoken(*comp)) continue;
        if (!comp->isActiveAndEnabled()) continue;
        ComponentAccess::started(*comp) = true;
        guarded(*comp, "start", [&] { comp->start(); });
    }
}

void runUpdates() {
    const std::vector<Handle<Component>>& order = world().componentOrder;
    size_t n = order.size();
    for (size_t i = 0; i < n; ++i) {
        Component* comp = order[i].get();
        if (!comp || !ComponentAccess::started(*comp) || !comp->isActiveAndEnabled()) continue;
        guarded(*comp, "update", [&] { comp->update(); });
    }
}

void awakeBuilt() {
    std::vector<ObjectHandle> built;
    built.swap(scenes().builtObjects);
    for (const ObjectHandle& h : built)
        if (GameObject* o = h.get()) awakeObject(*o);
}

void unloadScene() {
    for (const ObjectHandle& h : std::vector<ObjectHandle>(world().objectOrder)) {
        GameObject* o = h.get();
        if (o && !o->parent().valid() && !o->persistent()) removeNow(*o);
    }
}

}  // namespace engine::detail

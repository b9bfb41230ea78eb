// SPDX-License-Identifier: MIT
// Game objects and components: their flags, children and attached components. The
// transform is in transform.cpp, the hooks in lifecycle.cpp, the world functions in world.cpp.
#include <cxxabi.h>

#include <cstdlib>

#include "engine/object.h"
#include "lifecycle.h"
#include "object_access.h"
#include "object_store.h"
#include "scene_loading.h"

namespace engine {

namespace {
// The demangler allocates its result with malloc, so it is copied and then freed here; if
// demangling fails, the raw type name is returned.
std::string demangle(const char* type) {
    int status = 0;
    char* d = abi::__cxa_demangle(type, nullptr, nullptr, &status);
    std::string t = (status == 0 && d) ? d : type;
    std::free(d);
    return t;
}
}  // namespace

namespace detail {
void throwEmptyHandle(const char* what) {
    throw EngineError(std::string("empty handle: the ") + what +
                      " it referred to has been removed (check the handle before using it)");
}
}  // namespace detail

// ---- GameObject ----

GameObject::~GameObject() = default;

// One inactive, template or dying ancestor is enough to make the whole branch inactive. Since
// removal marks the tree first, components already count as inactive while their onDisable and
// onDestroy run.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* p = this; p; p = p->parent_.get()) {
        if (!p->active_ || p->template_ || p->destroying_) return false;
    }
    return true;
}

// Only the root's scene counts, so a child is kept or unloaded together with the tree it hangs in.
bool GameObject::persistent() const {
    const GameObject* root = this;
    while (GameObject* p = root->parent_.get()) root = p;
    return root->scene_ == -1;
}

void GameObject::setActive(bool active) {
    if (active == active_) return;
    // Hooks follow the effective state, not the flag: under an inactive parent both readings are
    // false, so only the flag changes and the parent's own activation wakes this object later.
    bool was = activeInHierarchy();
    active_ = active;
    bool now = activeInHierarchy();
    if (was && !now) {
        detail::disableTree(*this);
    } else if (!was && now && !detail::scenes().building) {
        detail::awakeTree(*this);
    }
}

// Looks at direct children only and returns the first match, or an empty handle.
ObjectHandle GameObject::child(const std::string& name) const {
    for (const ObjectHandle& ch : children_)
        if (GameObject* o = ch.get(); o && o->name() == name) return ch;
    return {};
}

void GameObject::attach(std::unique_ptr<Component> comp) {
    const detail::SceneSystem& scenes = detail::scenes();
    ComponentAccess::owner(*comp) = handle();
    Component& ref = *comp;
    components_.push_back(std::move(comp));
    detail::registerComponent(ref);
    // Owner, list entry and registration must be in place before awake, which may use them. During
    // a scene build or a clone the hooks are held back here.
    if (!scenes.building && scenes.cloning == 0 && activeInHierarchy()) detail::awakeComponent(ref);
}

void GameObject::missingComponent(const char* type) const {
    throw EngineError("object " + name_ + " has no " + demangle(type) + " component");
}

// ---- Component ----

GameObject& Component::gameObject() const { return *owner_; }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    GameObject* o = owner_.get();
    // Before awake only the flag changes; awakeComponent reads it afterwards and decides on
    // onEnable.
    if (!o || !awoken_) return;
    if (on && o->activeInHierarchy()) detail::setLive(*this, true);
    if (!on) detail::setLive(*this, false);
}

bool Component::isActiveAndEnabled() const {
    GameObject* o = owner_.get();
    return enabled_ && o && o->activeInHierarchy();
}

// Uses the dynamic type and keeps what follows the last scope mark: game::Player gives Player.
std::string Component::typeName() const {
    std::string t = demangle(typeid(*this).name());
    size_t colon = t.rfind("::");
    return colon == std::string::npos ? t : t.substr(colon + 2);
}

void Component::wrongHandleKind(const char* type) const {
    // The owner may already be gone, so the message falls back to a placeholder instead of
    // throwing a different error.
    GameObject* o = owner_.get();
    throw EngineError("a handle of kind " + demangle(type) + " to " + (o ? o->name() : std::string("<removed>")) + "/" +
                      typeName() + ", which is not one");
}

}  // namespace engine

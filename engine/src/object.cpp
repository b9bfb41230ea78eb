// Game objects, components, handles and the world functions that make, find and remove them.
#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "context.h"
#include "engine/app.h"
#include "engine/world.h"
#include "transform_access.h"

namespace engine {

struct ObjectAccess {
    static GameObject* create() { return new GameObject(); }
    static uint32_t& slot(GameObject& o) { return o.slot_; }
    static uint32_t& generation(GameObject& o) { return o.generation_; }
    static int& scene(GameObject& o) { return o.scene_; }
    static bool& active(GameObject& o) { return o.active_; }
    static bool& isTemplate(GameObject& o) { return o.template_; }
    static bool& destroying(GameObject& o) { return o.destroying_; }
    static std::vector<ObjectHandle>& children(GameObject& o) { return o.children_; }
    static ObjectHandle& parent(GameObject& o) { return o.parent_; }
    static std::vector<std::unique_ptr<Component>>& components(GameObject& o) { return o.components_; }
    static void attach(GameObject& o, std::unique_ptr<Component> c) { o.attach(std::move(c)); }
    static void setRaw(GameObject& o, Vec3 p, Vec3 e, Vec3 s) {
        o.localPosition_ = p;
        o.localEuler_ = e;
        o.localScale_ = s;
    }
};

struct ComponentAccess {
    static bool& awoken(Component& c) { return c.awoken_; }
    static bool& started(Component& c) { return c.started_; }
    static bool& live(Component& c) { return c.live_; }
    static uint32_t& slot(Component& c) { return c.slot_; }
    static uint32_t& generation(Component& c) { return c.generation_; }
    static ObjectHandle& owner(Component& c) { return c.owner_; }
};

namespace detail {

// Generations are unique in the process, not only in one engine: a handle kept from an
// earlier run (a static a test forgot to reset) then reads as empty instead of naming
// whatever sits in that slot now.
uint32_t freshGeneration() {
    static std::atomic<uint32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void setTransformRaw(GameObject& o, Vec3 p, Vec3 e, Vec3 s) { ObjectAccess::setRaw(o, p, e, s); }

GameObject* resolveObject(uint32_t index, uint32_t generation) {
    if (!hasContext()) return nullptr;
    Context& c = ctx();
    if (index >= c.objects.size()) return nullptr;
    ObjectSlot& s = c.objects[index];
    return (s.generation == generation && s.object) ? s.object.get() : nullptr;
}

Component* resolveComponent(uint32_t index, uint32_t generation) {
    if (!hasContext()) return nullptr;
    Context& c = ctx();
    if (index >= c.components.size()) return nullptr;
    ComponentSlot& s = c.components[index];
    return s.generation == generation ? s.component : nullptr;
}

void throwEmptyHandle(const char* what) {
    throw EngineError(std::string("empty handle: the ") + what +
                      " it referred to has been removed (check the handle before using it)");
}

namespace {

template <class F>
void forTree(GameObject& root, F&& f) {
    f(root);
    for (const ObjectHandle& ch : std::vector<ObjectHandle>(root.children()))
        if (GameObject* o = ch.get()) forTree(*o, f);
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

ObjectHandle makeObject(std::string name, ObjectHandle parent, bool isTemplate) {
    Context& c = ctx();
    uint32_t slot;
    if (!c.freeObjects.empty()) {
        slot = c.freeObjects.back();
        c.freeObjects.pop_back();
    } else {
        slot = static_cast<uint32_t>(c.objects.size());
        c.objects.emplace_back();
        c.objects.back().generation = freshGeneration();
    }
    ObjectSlot& s = c.objects[slot];
    s.object.reset(ObjectAccess::create());
    GameObject& o = *s.object;
    o.setName(std::move(name));
    ObjectAccess::slot(o) = slot;
    ObjectAccess::generation(o) = s.generation;
    ObjectAccess::scene(o) = c.activeScene;
    ObjectAccess::isTemplate(o) = isTemplate;
    ObjectHandle h = o.handle();
    if (parent) o.setParent(parent, false);
    c.objectOrder.push_back(h);
    if (c.building) c.builtObjects.push_back(h);
    return h;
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

void releaseComponentSlot(Component& comp) {
    Context& c = ctx();
    uint32_t slot = ComponentAccess::slot(comp);
    if (slot == 0 || slot >= c.components.size()) return;
    ComponentSlot& s = c.components[slot];
    if (s.component != &comp) return;
    s.component = nullptr;
    s.generation = freshGeneration();
    c.freeComponents.push_back(slot);
}

void removeComponent(Component& comp) {
    stopRoutinesOf(comp);
    dropCallsOf(comp);
    releaseComponentSlot(comp);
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

void removeNow(GameObject& root) {
    if (ObjectAccess::destroying(root)) return;
    Context& c = ctx();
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
        for (auto& comp : o->components()) removeComponent(*comp);
        uint32_t slot = ObjectAccess::slot(*o);
        ObjectSlot& s = c.objects[slot];
        s.generation = freshGeneration();
        c.graveyard.push_back(std::move(s.object));
        c.freeObjects.push_back(slot);
    }
}

}  // namespace detail

// ---- GameObject ----

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* p = this; p; p = p->parent_.get()) {
        if (!p->active_ || p->template_ || p->destroying_) return false;
    }
    return true;
}

bool GameObject::persistent() const {
    const GameObject* root = this;
    while (GameObject* p = root->parent_.get()) root = p;
    return root->scene_ == -1;
}

void GameObject::setActive(bool active) {
    if (active == active_) return;
    bool was = activeInHierarchy();
    active_ = active;
    bool now = activeInHierarchy();
    if (was && !now) {
        detail::disableTree(*this);
    } else if (!was && now && !ctx().building) {
        detail::awakeTree(*this);
    }
}

void GameObject::setLocalPosition(Vec3 p) {
    detail::stopTween(*ctx().tweens, handle(), TransformProperty::Position);
    localPosition_ = p;
}

Vec3 GameObject::position() const {
    GameObject* p = parent_.get();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

void GameObject::setPosition(Vec3 world) {
    GameObject* p = parent_.get();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void GameObject::setLocalEulerAngles(Vec3 e) {
    detail::stopTween(*ctx().tweens, handle(), TransformProperty::Rotation);
    localEuler_ = e;
}

Vec3 GameObject::eulerAngles() const {
    GameObject* p = parent_.get();
    return p ? p->eulerAngles() + localEuler_ : localEuler_;
}

void GameObject::setEulerAngles(Vec3 e) {
    GameObject* p = parent_.get();
    setLocalEulerAngles(p ? e - p->eulerAngles() : e);
}

void GameObject::setLocalScale(Vec3 s) {
    detail::stopTween(*ctx().tweens, handle(), TransformProperty::Scale);
    localScale_ = s;
}

Vec3 GameObject::lossyScale() const {
    Vec3 s = localScale_;
    for (GameObject* p = parent_.get(); p; p = p->parent_.get()) {
        Vec3 ps = p->localScale_;
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

Vec3 GameObject::transformPoint(Vec3 local) const {
    Vec3 s{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    float r = degToRad(localEuler_.z);
    float cs = std::cos(r), sn = std::sin(r);
    Vec3 out{s.x * cs - s.y * sn + localPosition_.x, s.x * sn + s.y * cs + localPosition_.y, s.z + localPosition_.z};
    GameObject* p = parent_.get();
    return p ? p->transformPoint(out) : out;
}

Vec3 GameObject::inverseTransformPoint(Vec3 world) const {
    GameObject* p = parent_.get();
    Vec3 w = p ? p->inverseTransformPoint(world) : world;
    Vec3 d = w - localPosition_;
    float r = -degToRad(localEuler_.z);
    float cs = std::cos(r), sn = std::sin(r);
    Vec3 u{d.x * cs - d.y * sn, d.x * sn + d.y * cs, d.z};
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(u.x, localScale_.x), div(u.y, localScale_.y), div(u.z, localScale_.z)};
}

void GameObject::setParent(ObjectHandle parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    for (GameObject* p = parent.get(); p; p = p->parent_.get())
        if (p == this) throw EngineError("cannot make " + name_ + " a child of its own descendant");
    Vec3 worldPos = position();
    Vec3 worldEuler = eulerAngles();
    Vec3 worldScale = lossyScale();
    if (GameObject* old = parent_.get()) {
        auto& sib = old->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), handle()), sib.end());
    }
    parent_ = parent;
    if (GameObject* p = parent.get()) p->children_.push_back(handle());
    if (keepWorldPosition) {
        GameObject* p = parent_.get();
        localPosition_ = p ? p->inverseTransformPoint(worldPos) : worldPos;
        localEuler_ = p ? worldEuler - p->eulerAngles() : worldEuler;
        Vec3 ps = p ? p->lossyScale() : Vec3::one();
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
}

ObjectHandle GameObject::child(const std::string& name) const {
    for (const ObjectHandle& ch : children_)
        if (GameObject* o = ch.get(); o && o->name() == name) return ch;
    return {};
}

void GameObject::attach(std::unique_ptr<Component> comp) {
    Context& c = ctx();
    uint32_t slot;
    if (!c.freeComponents.empty()) {
        slot = c.freeComponents.back();
        c.freeComponents.pop_back();
    } else {
        slot = static_cast<uint32_t>(c.components.size());
        c.components.emplace_back();
        c.components.back().generation = detail::freshGeneration();
    }
    ComponentSlot& s = c.components[slot];
    s.component = comp.get();
    ComponentAccess::slot(*comp) = slot;
    ComponentAccess::generation(*comp) = s.generation;
    ComponentAccess::owner(*comp) = handle();
    Component& ref = *comp;
    components_.push_back(std::move(comp));
    c.componentOrder.push_back(ref.handle());
    if (!c.building && ctx().cloning == 0 && activeInHierarchy()) detail::awakeComponent(ref);
}

void GameObject::missingComponent(const char* type) const {
    int status = 0;
    char* d = abi::__cxa_demangle(type, nullptr, nullptr, &status);
    std::string t = (status == 0 && d) ? d : type;
    std::free(d);
    throw EngineError("object " + name_ + " has no " + t + " component");
}

// ---- Component ----

GameObject& Component::gameObject() const { return *owner_; }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    GameObject* o = owner_.get();
    if (!o || !awoken_) return;
    if (on && o->activeInHierarchy()) detail::setLive(*this, true);
    if (!on) detail::setLive(*this, false);
}

bool Component::isActiveAndEnabled() const {
    GameObject* o = owner_.get();
    return enabled_ && o && o->activeInHierarchy();
}

std::string Component::typeName() const {
    int status = 0;
    char* d = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string t = (status == 0 && d) ? d : typeid(*this).name();
    std::free(d);
    size_t colon = t.rfind("::");
    return colon == std::string::npos ? t : t.substr(colon + 2);
}

// ---- world functions ----

ObjectHandle createObject(std::string name, ObjectHandle parent) {
    return detail::makeObject(std::move(name), parent, false);
}

ObjectHandle createTemplate(std::string name) { return detail::makeObject(std::move(name), {}, true); }

ObjectHandle find(std::string_view name) {
    for (const ObjectHandle& h : ctx().objectOrder)
        if (GameObject* o = h.get(); o && o->name() == name && o->activeInHierarchy()) return h;
    return {};
}

std::vector<ObjectHandle> findAll(std::string_view name) {
    std::vector<ObjectHandle> out;
    for (const ObjectHandle& h : ctx().objectOrder)
        if (GameObject* o = h.get(); o && o->name() == name && o->activeInHierarchy()) out.push_back(h);
    return out;
}

namespace {
ObjectHandle cloneTree(const GameObject& src, ObjectHandle parent, std::string name) {
    ObjectHandle h = detail::makeObject(std::move(name), {}, false);
    GameObject& o = *h;
    ObjectAccess::active(o) = src.activeSelf();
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
    Context& c = ctx();
    ++ctx().cloning;
    ObjectHandle h;
    try {
        h = cloneTree(src, {}, src.name() + "(Clone)");
    } catch (...) {
        --ctx().cloning;
        throw;
    }
    --ctx().cloning;
    GameObject& o = *h;
    if (parent) o.setParent(parent, false);
    o.setPosition(position);
    o.setEulerAngles(eulerAngles);
    c.notify([&](Observer& ob) { ob.onSpawn(o.name(), o.position()); });
    if (!c.building) detail::awakeTree(o);
    return h;
}

ObjectHandle instantiate(ObjectHandle original) {
    GameObject& src = *original;
    return instantiate(original, src.position(), src.eulerAngles(), src.parent());
}

void destroy(ObjectHandle object, double delay) {
    if (!object.valid()) return;
    Context& c = ctx();
    c.removals.push_back({object, {}, c.now + delay});
}

void destroy(Handle<Component> component) {
    if (!component.valid()) return;
    ctx().removals.push_back({{}, component, ctx().now});
}

void destroyNow(ObjectHandle object) {
    GameObject* o = object.get();
    if (!o) return;
    std::string name = o->name();
    detail::removeNow(*o);
    ctx().notify([&](Observer& ob) { ob.onDestroy(name); });
}

void dontDestroyOnLoad(ObjectHandle object) {
    GameObject* o = &*object;
    while (GameObject* p = o->parent().get()) o = p;
    ObjectAccess::scene(*o) = -1;
}

namespace detail {
void removeComponentNow(Component& comp) {
    GameObject* o = comp.object().get();
    if (!o) return;
    setLive(comp, false);
    if (ComponentAccess::awoken(comp)) guarded(comp, "onDestroy", [&] { comp.onDestroy(); });
    removeComponent(comp);
    auto& list = ObjectAccess::components(*o);
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &comp) {
            ctx().graveyardComponents.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
}

void runStarts() {
    Context& c = ctx();
    size_t n = c.componentOrder.size();
    for (size_t i = 0; i < n; ++i) {
        Component* comp = c.componentOrder[i].get();
        if (!comp || ComponentAccess::started(*comp) || !ComponentAccess::awoken(*comp)) continue;
        if (!comp->isActiveAndEnabled()) continue;
        ComponentAccess::started(*comp) = true;
        guarded(*comp, "start", [&] { comp->start(); });
    }
}

void runUpdates() {
    Context& c = ctx();
    size_t n = c.componentOrder.size();
    for (size_t i = 0; i < n; ++i) {
        Component* comp = c.componentOrder[i].get();
        if (!comp || !ComponentAccess::started(*comp) || !comp->isActiveAndEnabled()) continue;
        guarded(*comp, "update", [&] { comp->update(); });
    }
}

void awakeBuilt() {
    Context& c = ctx();
    std::vector<ObjectHandle> built;
    built.swap(c.builtObjects);
    for (const ObjectHandle& h : built)
        if (GameObject* o = h.get()) awakeObject(*o);
}

void runRemovals() {
    Context& c = ctx();
    std::vector<PendingRemoval> due, later;
    for (auto& r : c.removals) (r.due <= c.now + 1e-9 ? due : later).push_back(r);
    c.removals.swap(later);
    for (auto& r : due) {
        if (r.object.valid()) {
            destroyNow(r.object);
        } else if (Component* comp = r.component.get()) {
            removeComponentNow(*comp);
        }
    }
}

void compactOrders() {
    Context& c = ctx();
    c.objectOrder.erase(std::remove_if(c.objectOrder.begin(), c.objectOrder.end(),
                                       [](const ObjectHandle& h) { return !h.valid(); }),
                        c.objectOrder.end());
    c.componentOrder.erase(std::remove_if(c.componentOrder.begin(), c.componentOrder.end(),
                                          [](const Handle<Component>& h) { return !h.valid(); }),
                           c.componentOrder.end());
    c.graveyard.clear();
    c.graveyardComponents.clear();
}

void unloadScene() {
    Context& c = ctx();
    for (const ObjectHandle& h : std::vector<ObjectHandle>(c.objectOrder)) {
        GameObject* o = h.get();
        if (o && !o->parent().valid() && !o->persistent()) removeNow(*o);
    }
}

std::vector<Component*> liveComponentsOf(GameObject& o) {
    std::vector<Component*> out;
    for (auto& comp : o.components())
        if (ComponentAccess::awoken(*comp) && comp->isActiveAndEnabled()) out.push_back(comp.get());
    return out;
}

}  // namespace detail
}  // namespace engine

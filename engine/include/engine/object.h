// SPDX-License-Identifier: MIT
#pragma once
// Game objects: a name, an active flag, a transform and components.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {

enum class TransformProperty { Position, Scale, Rotation };

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    ObjectHandle handle() const { return ObjectHandle(slot_, generation_); }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    // Templates are kept out of play: no callbacks, not found, not drawn; only copied.
    bool isTemplate() const { return template_; }
    bool persistent() const;

    // Transform. World values combine the parents' position, z rotation and scale.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Vec3 position() const;
    void setPosition(Vec3 p);
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 e);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    Vec3 lossyScale() const;
    // Maps a point from this object's local space to world space, and back.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    ObjectHandle parent() const { return parent_; }
    void setParent(ObjectHandle parent, bool keepWorldPosition = true);
    const std::vector<ObjectHandle>& children() const { return children_; }
    // A direct child by name (active or not), or an empty handle.
    ObjectHandle child(const std::string& name) const;

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    // Like getComponent, but a missing component is an engine error naming the object.
    template <class T>
    T& require() const {
        if (T* p = getComponent<T>()) return *p;
        missingComponent(typeid(T).name());
    }
    // Depth-first over this object and its descendants; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        std::vector<T*> all = getComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend struct ObjectAccess;
    GameObject() = default;
    void attach(std::unique_ptr<Component> c);
    [[noreturn]] void missingComponent(const char* type) const;
    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        for (const ObjectHandle& ch : children_)
            if (GameObject* o = ch.get()) o->collect(out, includeInactive);
    }

    std::string name_;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    int scene_ = -1;  // build index of the scene it belongs to; -1 when kept across loads
    bool active_ = true;
    bool template_ = false;
    bool destroying_ = false;
    Vec3 localPosition_;
    Vec3 localEuler_;
    Vec3 localScale_ = Vec3::one();
    ObjectHandle parent_;
    std::vector<ObjectHandle> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

// SPDX-License-Identifier: MIT
// The transform of a game object: local position, Euler rotation and scale, the parent
// and children, and the world values derived from them (only z rotation composes).
#include <algorithm>
#include <cmath>

#include "systems.h"
#include "engine/object.h"
#include "object_access.h"
#include "transform_access.h"

namespace engine {

namespace detail {
// Stores local values and derives the world ones by climbing the parents when asked, so moving a
// parent needs no update of its children. World setters convert into the parent's space and pass
// through the local setters, which stop the property's running tween before they write. The raw
// write here skips that stop.
void setTransformRaw(GameObject& o, Vec3 p, Vec3 e, Vec3 s) { ObjectAccess::setRaw(o, p, e, s); }
}  // namespace detail

void GameObject::setLocalPosition(Vec3 p) {
    detail::stopTween(handle(), TransformProperty::Position);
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
    detail::stopTween(handle(), TransformProperty::Rotation);
    localEuler_ = e;
}

Vec3 GameObject::eulerAngles() const {
    GameObject* p = parent_.get();
    // Angles are added, not wrapped: 350 under a parent at 20 reads 370.
    return p ? p->eulerAngles() + localEuler_ : localEuler_;
}

void GameObject::setEulerAngles(Vec3 e) {
    GameObject* p = parent_.get();
    setLocalEulerAngles(p ? e - p->eulerAngles() : e);
}

void GameObject::setLocalScale(Vec3 s) {
    detail::stopTween(handle(), TransformProperty::Scale);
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
    // Scale, then rotation, then position, then the parent's own transform. Local (1, 0) at scale
    // 2, turned 90 degrees and placed at (3, 0), becomes (3, 2).
    Vec3 s{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    float r = degToRad(localEuler_.z);
    float cs = std::cos(r), sn = std::sin(r);
    Vec3 out{s.x * cs - s.y * sn + localPosition_.x, s.x * sn + s.y * cs + localPosition_.y, s.z + localPosition_.z};
    GameObject* p = parent_.get();
    return p ? p->transformPoint(out) : out;
}

Vec3 GameObject::inverseTransformPoint(Vec3 world) const {
    GameObject* p = parent_.get();
    // The outermost parent is undone first, then each step of transformPoint in reverse: (3, 2)
    // from the example there gives (0, 2), (2, 0) and at last (1, 0).
    Vec3 w = p ? p->inverseTransformPoint(world) : world;
    Vec3 d = w - localPosition_;
    float r = -degToRad(localEuler_.z);
    float cs = std::cos(r), sn = std::sin(r);
    Vec3 u{d.x * cs - d.y * sn, d.x * sn + d.y * cs, d.z};
    // A zero scale has no inverse; 0 keeps infinities and NaN out of the result.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(u.x, localScale_.x), div(u.y, localScale_.y), div(u.z, localScale_.z)};
}

void GameObject::setParent(ObjectHandle parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so an object cannot become its own parent either.
    // It runs before any change, so a throw leaves the hierarchy as it was.
    for (GameObject* p = parent.get(); p; p = p->parent_.get())
        if (p == this) throw EngineError("cannot make " + name_ + " a child of its own descendant");
    // Read while parent_ is still the old one, since all three climb through it.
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
        // Written straight to the fields, so running tweens are not stopped. Without
        // keepWorldPosition the local values stay and the object shifts with its new parent.
        localPosition_ = p ? p->inverseTransformPoint(worldPos) : worldPos;
        localEuler_ = p ? worldEuler - p->eulerAngles() : worldEuler;
        Vec3 ps = p ? p->lossyScale() : Vec3::one();
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
}

}  // namespace engine

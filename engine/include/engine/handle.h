// SPDX-License-Identifier: MIT
#pragma once
// Generational handles: an index into the engine's slot table plus the generation the
// slot had when the handle was made. Removing the target bumps the generation, so every
// handle to it turns empty at once. Index 0 is never used, so a default handle is empty.
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/error.h"

namespace engine {

class GameObject;
class Component;
template <class T, class Base>
class Behaviour;

namespace detail {
GameObject* resolveObject(uint32_t index, uint32_t generation);
Component* resolveComponent(uint32_t index, uint32_t generation);
[[noreturn]] void throwEmptyHandle(const char* what);
}  // namespace detail

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}

    // Upcast from a handle to a derived component.
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Handle(const Handle<U>& other) : index_(other.index()), generation_(other.generation()) {}

    // The target, or nullptr once it has been removed.
    T* get() const {
        if (index_ == 0) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return detail::resolveObject(index_, generation_);
        } else {
            return static_cast<T*>(detail::resolveComponent(index_, generation_));
        }
    }
    bool valid() const { return get() != nullptr; }
    explicit operator bool() const { return valid(); }

    T& operator*() const { return deref(); }
    T* operator->() const { return &deref(); }

    bool operator==(const Handle& o) const { return index_ == o.index_ && generation_ == o.generation_; }
    uint32_t index() const { return index_; }
    uint32_t generation() const { return generation_; }

private:
    // Only the objects and components themselves make handles, each of a kind it is.
    friend class GameObject;
    friend class Component;
    template <class, class>
    friend class Behaviour;
    Handle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}

    T& deref() const {
        T* p = get();
        if (!p) detail::throwEmptyHandle(std::is_same_v<T, GameObject> ? "game object" : "component");
        return *p;
    }
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

using ObjectHandle = Handle<GameObject>;

}  // namespace engine

// SPDX-License-Identifier: MIT
#pragma once
// Components: behaviour attached to one game object.
//
// Hook order (see also engine.cpp, Engine::frame):
//  - awake: once, when the object is created active or at its first activation. For scene
//    content it runs after the whole scene is built; for a copy, inside instantiate().
//  - onEnable / onDisable: when the component starts or stops taking part (activation,
//    enabled flag, removal).
//  - start: once, before the first update in which the object is active and enabled.
//  - update: every frame while active and enabled.
//  - onMouseDown / onMouseUp: a press on the object's 2D collider, and the release of it
//    (delivered to the pressed object wherever the pointer is then).
//  - onGui: the immediate-mode drawing pass, after the world and the UI.
//  - onDestroy: once, when the object or the component is removed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/handle.h"
#include "engine/routine.h"

namespace engine {

class GameObject;
struct DrawContext;

using RoutineId = uint64_t;

class Component {
public:
    Component() = default;
    // A copy (made by instantiate) keeps the fields but none of the engine state.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const;
    ObjectHandle object() const { return owner_; }
    Handle<Component> handle() const { return Handle<Component>(slot_, generation_); }
    // A handle of a kind this component is; any other kind is an engine error naming both.
    // Behaviour<T> offers handle() as a Handle<T> with no check at run time.
    template <class U>
    Handle<U> handle() const {
        static_assert(std::is_base_of_v<Component, U>, "handle<U>(): U must be a component class");
        if constexpr (!std::is_same_v<U, Component>)
            if (!dynamic_cast<const U*>(this)) wrongHandleKind(typeid(U).name());
        return Handle<U>(slot_, generation_);
    }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // The class name, for log lines.
    std::string typeName() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onMouseDown() {}
    virtual void onMouseUp() {}
    virtual void onGui() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Renderers add what they draw this frame.
    virtual void draw(DrawContext&) const {}

    virtual std::unique_ptr<Component> clone() const = 0;

    // Routines run by this component; they stop when it is removed or its object deactivated.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Calls a method of this component after a delay; dropped when the component is removed.
    // A method of a class this component is not is an engine error.
    template <class T>
    void invoke(void (T::*method)(), double seconds) {
        Handle<T> self = Component::handle<T>();
        scheduleCall([self, method]() { if (T* p = self.get()) (p->*method)(); }, seconds);
    }
    void cancelInvoke();
    bool isInvoking() const;

private:
    friend class GameObject;
    friend struct ComponentAccess;
    void scheduleCall(std::function<void()> call, double seconds);
    [[noreturn]] void wrongHandleKind(const char* type) const;

    ObjectHandle owner_;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // onEnable has run and onDisable has not
};

// Base for concrete components, T being the class itself (class Piece : public
// Behaviour<Piece>): supplies the copy used by instantiate() and a handle of kind T. Base is
// the component class T extends (Component, or an engine base such as UiElement).
template <class T, class Base = Component>
class Behaviour : public Base {
    static_assert(std::is_base_of_v<Component, Base>, "a Behaviour extends Component or one of its classes");

public:
    std::unique_ptr<Component> clone() const override {
        static_assert(std::is_base_of_v<Behaviour, T>, "Behaviour<T>: T must be the class deriving from it");
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
    Handle<T> handle() const {
        Handle<Component> h = Component::handle();
        return Handle<T>(h.index(), h.generation());
    }
    // For call sites written as handle<T>(): U must be T or one of its bases.
    template <class U>
    Handle<U> handle() const {
        static_assert(std::is_same_v<U, T> || std::is_base_of_v<U, T>, "handle<U>(): this component is not a U");
        return handle();
    }
};

}  // namespace engine

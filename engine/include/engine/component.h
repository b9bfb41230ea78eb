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
    template <class T = Component>
    Handle<T> handle() const { return Handle<T>(slot_, generation_); }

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
    template <class T>
    void invoke(void (T::*method)(), double seconds) {
        Handle<T> self = handle<T>();
        scheduleCall([self, method]() { if (T* p = self.get()) (p->*method)(); }, seconds);
    }
    void cancelInvoke();
    bool isInvoking() const;

private:
    friend class GameObject;
    friend struct ComponentAccess;
    void scheduleCall(std::function<void()> call, double seconds);

    ObjectHandle owner_;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // onEnable has run and onDisable has not
};

// Base for game components: supplies the copy used by instantiate().
template <class T>
class Behaviour : public Component {
public:
    std::unique_ptr<Component> clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

}  // namespace engine

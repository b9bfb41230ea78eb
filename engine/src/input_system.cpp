// SPDX-License-Identifier: MIT
// The frame's input: platform events read into the input state, presses dispatched to the
// UI first and then to the front-most collider, and the input functions games read.
#include "input_system.h"

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "host.h"
#include "lifecycle.h"
#include "physics_world.h"
#include "systems.h"

namespace engine {

namespace detail {

namespace {

void pressAt(Vec2 screen) {
    InputSystem& input = detail::input();
    if (uiPointerDown(screen)) {
        input.uiHasPress = true;
        return;
    }
    input.state.pressedOutsideUi = true;
    Camera* cam = Camera::main();
    if (!cam) return;
    Vec3 world = cam->screenToWorldPoint({screen.x, screen.y, 0});
    Collider2D* hit = frontmostColliderAt(world.xy());
    if (!hit) return;
    ObjectHandle target = hit->object();
    input.pressedObject = target;
    for (Component* comp : liveComponentsOf(*target))
        if (comp->handle().valid()) guarded(*comp, "onMouseDown", [&] { comp->onMouseDown(); });
}

void releaseAt(Vec2 screen) {
    InputSystem& input = detail::input();
    if (input.uiHasPress) {
        input.uiHasPress = false;
        uiPointerUp(screen);
        return;
    }
    ObjectHandle target = input.pressedObject;
    input.pressedObject = {};
    if (GameObject* o = target.get())
        for (Component* comp : liveComponentsOf(*o))
            if (comp->handle().valid()) guarded(*comp, "onMouseUp", [&] { comp->onMouseUp(); });
}

}  // namespace

bool readInput(std::vector<InputEvent>& events) {
    InputState& in = input().state;
    bool quit = false;
    in.pressed = in.released = in.back = in.pressedOutsideUi = false;
    // Touches that ended last frame are gone; the others hold still unless they move.
    std::erase_if(in.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : in.touches) t.phase = TouchPhase::Stationary;
    events.clear();
    backend().pollEvents(events);
    for (const InputEvent& e : events) {
        switch (e.type) {
        case InputEvent::Type::PointerDown: in.pressed = in.held = true; in.pointer = e.position; break;
        case InputEvent::Type::PointerMove: in.pointer = e.position; break;
        case InputEvent::Type::PointerUp: in.released = true; in.held = false; in.pointer = e.position; break;
        case InputEvent::Type::TouchDown: in.touches.push_back({e.touchId, e.position, TouchPhase::Began}); break;
        case InputEvent::Type::TouchMove:
        case InputEvent::Type::TouchUp:
            for (Touch& t : in.touches) {
                if (t.id != e.touchId) continue;
                t.position = e.position;
                t.phase = e.type == InputEvent::Type::TouchUp ? TouchPhase::Ended : TouchPhase::Moved;
            }
            break;
        case InputEvent::Type::Back: in.back = true; break;
        case InputEvent::Type::Quit: quit = true; break;
        }
    }
    return quit;
}

// Events in the order they came. While each is handled the pointer position is the one it
// brought, so a release sees where the pointer was let go, even when the last move came in
// the same frame. A press while another is still held (a mouse press during a touch) first
// releases the held one where the pointer last was: an object never keeps a press that
// no button or finger holds.
void dispatchPointer(const std::vector<InputEvent>& events, Vec2 pointerBefore) {
    InputSystem& input = detail::input();
    Vec2& pointer = input.state.pointer;
    const Vec2 pointerAfter = pointer;
    pointer = pointerBefore;
    input.state.dispatching = true;
    for (const InputEvent& e : events) {
        if (e.type == InputEvent::Type::PointerDown) {
            if (input.uiHasPress || input.pressedObject) releaseAt(pointer);
            pointer = e.position;
            pressAt(e.position);
        } else if (e.type == InputEvent::Type::PointerUp) {
            pointer = e.position;
            releaseAt(e.position);
        } else if (e.type == InputEvent::Type::PointerMove) {
            pointer = e.position;
            if (input.uiHasPress) uiPointerMove(e.position);
        }
    }
    input.state.dispatching = false;
    pointer = pointerAfter;
}

}  // namespace detail

namespace input {
bool pointerPressed() { return detail::inputState().pressed; }
bool pointerReleased() { return detail::inputState().released; }
bool pointerHeld() { return detail::inputState().held; }
bool pressedOutsideUi() { return detail::inputState().pressedOutsideUi; }
Vec2 pointerPosition() { return detail::inputState().pointer; }
Vec2 mousePosition() { return detail::inputState().pointer; }
bool mouseButton(int button) { return button == 0 && detail::inputState().held; }
const std::vector<Touch>& touches() { return detail::inputState().touches; }
int touchCount() { return static_cast<int>(detail::inputState().touches.size()); }
bool backPressed() { return detail::inputState().back; }
Platform platform() { return detail::config().platform; }
}  // namespace input

}  // namespace engine

// SPDX-License-Identifier: MIT
#pragma once
// The engine context: the systems of one run, each a struct of its own. Exactly one exists
// while an Engine lives; the engine owns it and the frame loop drives it (engine.cpp). The
// other modules reach only the systems they use, each through the accessor in its own header
// (routines(), scenes(), resources(), physics(), ...), defined in context.cpp. That is the one
// way systems reach each other: no system's function takes a system as an argument, and the
// frame loop calls each one's hooks with the frame's values only (the time, the events).
#include <memory>

#include "context_random.h"
#include "delayed_calls.h"
#include "engine/draw.h"
#include "frame_clock.h"
#include "host.h"
#include "idle.h"
#include "input_system.h"
#include "object_store.h"
#include "observers.h"
#include "physics_world.h"
#include "prefs_store.h"
#include "removals.h"
#include "resources.h"
#include "routine_system.h"
#include "run_state.h"
#include "scene_loading.h"
#include "systems.h"
#include "tween_system.h"
#include "ui_system.h"

namespace engine {

// Members are destroyed in reverse order: the backend and the objects last.
struct Context {
    detail::Host host;
    detail::ObjectWorld world;

    detail::RoutineSystem routines;
    detail::DelayedCalls calls;
    detail::RemovalQueue removals;
    detail::FrameClock clock;
    detail::SceneSystem scenes;
    detail::InputSystem input;
    detail::ResourceCache resources;

    detail::PhysicsWorld physics;
    detail::ObserverList observers;
    detail::RandomSources randoms;
    std::unique_ptr<detail::PrefsStore> prefs;
    detail::RunState run;

    detail::TweenSystem tweens;
    detail::UiSystem ui;

    DrawList drawList;
    detail::IdleState idle;
};

namespace detail {
// Makes context the one the accessors reach (nullptr: none, the engine has gone).
void setContext(Context* context);
}  // namespace detail

}  // namespace engine

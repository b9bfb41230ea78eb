// SPDX-License-Identifier: MIT
// The one context of a run, and the accessors through which each module reaches its system.
#include "context.h"

#include "engine/error.h"

namespace engine::detail {

namespace {
Context* g_context = nullptr;  // the run's context; set while an Engine lives

Context& current() {
    if (!g_context) throw EngineError("no engine is running");
    return *g_context;
}
}  // namespace

void setContext(Context* context) { g_context = context; }
bool engineRunning() { return g_context != nullptr; }

const EngineConfig& config() { return current().host.config; }
Backend& backend() { return *current().host.backend; }
ObjectWorld& world() { return current().world; }
const FrameClock& clock() { return current().clock; }
RoutineSystem& routines() { return current().routines; }
DelayedCalls& delayedCalls() { return current().calls; }
RemovalQueue& removals() { return current().removals; }
SceneSystem& scenes() { return current().scenes; }
InputSystem& input() { return current().input; }
const InputState& inputState() { return current().input.state; }
ResourceCache& resources() { return current().resources; }
ObserverList& observers() { return current().observers; }
Random& sharedRandom() { return current().randoms.shared; }
Random& seedSource() { return current().randoms.seeds; }
PrefsStore& prefsStore() { return *current().prefs; }
RunState& runState() { return current().run; }
TweenSystem& tweens() { return current().tweens; }
PhysicsWorld& physics() { return current().physics; }
UiSystem& ui() { return current().ui; }
IdleState& idleState() { return current().idle; }

}  // namespace engine::detail

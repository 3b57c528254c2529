/*
 * Switches a behaviour on and off and runs its routines, passing both jobs to the world its game
 * object belongs to. Delayed calls are routines too, so StopAllRoutines also cancels pending
 * invokes.
 */
#include "platform/scene/Behaviour.h"

#include "platform/reflect/EventList.h"
#include "platform/scene/World.h"

namespace ember {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    World& world = gameObject().world();
    // The flag is already stored by now; on an inactive object nothing more happens here.
    if (!gameObject().activeInHierarchy() || IsDestroyed()) return;
    if (enabled) {
        world.EnableBehaviour(*this);
    } else {
        world.DisableBehaviour(*this);
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!gameObject().activeInHierarchy() || IsDestroyed()) return {};  // nothing to own it
    return gameObject().world().routines().Start(std::move(routine), gameObject().Id(), Id());
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
    gameObject().world().routines().Stop(handle);
    handle = {};
}

void Behaviour::StopAllRoutines() {
    gameObject().world().routines().StopOwnedByBehaviour(Id());
}

void Behaviour::Invoke(const std::string& method, float delay) {
    StartRoutine(InvokeRoutine(method, delay));
}

// The name is taken by value: the coroutine keeps its own copy across the wait, when the caller's
// string may be gone.
Routine Behaviour::InvokeRoutine(std::string method, float delay) {
    co_await Wait(delay);
    CallMethod(*this, method);
}

}  // namespace ember

#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/FramePhase.h"

namespace ember {

class Collider;

// A component with an enabled flag and the frame loop's handlers. Engine components with an
// enabled flag (colliders, agents, animators, renderers, audio sources) are behaviours too and
// join their system in OnEnable and leave it in OnDisable.
class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy: the handlers run.
    bool isActiveAndEnabled() const { return live_; }
    bool HasStarted() const { return started_; }
    // Whether its class overrides the trigger handler `handler` (one without a type of its own
    // counts as overriding every one).
    bool HandlesTrigger(TriggerHandler handler) const { return (triggerHandlers_ & Bit(handler)) != 0; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnDestroy() {}

    // Runs the routine at once up to its first wait; it ends with this object.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);  // clears the handle
    void StopAllRoutines();

    // Calls a reflected method of this behaviour by name after `delay` game seconds.
    void Invoke(const std::string& method, float delay);

  private:
    friend class World;
    friend class BehaviourPhaseList;
    Routine InvokeRoutine(std::string method, float delay);

    // Where the frame loop keeps it: the per-frame handlers its class overrides, the phase
    // lists holding an entry for it, and its place in the world's last walk of the scene.
    std::uint8_t framePhases_ = kAllFramePhases;
    std::uint8_t triggerHandlers_ = kAllTriggerHandlers;
    std::uint8_t listedIn_ = 0;
    std::uint32_t sceneOrder_ = 0;
    std::uint32_t orderWalk_ = 0;

    bool enabled_ = true;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
};

// The per-frame handlers class T overrides; the frame loop calls it in no other phase. A
// handler the registry cannot see (declared private) counts as overridden.
template <class T>
constexpr std::uint8_t FramePhasesOverriddenBy() {
    using Plain = void (Behaviour::*)();
    std::uint8_t phases = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Plain>; })
        phases |= Bit(FramePhase::FixedUpdate);
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Plain>; })
        phases |= Bit(FramePhase::Update);
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Plain>; })
        phases |= Bit(FramePhase::LateUpdate);
    return phases;
}

// The trigger handlers class T overrides, under the same rule.
template <class T>
constexpr std::uint8_t TriggerHandlersOverriddenBy() {
    using Plain = void (Behaviour::*)(Collider&);
    std::uint8_t handlers = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerEnter), Plain>; })
        handlers |= Bit(TriggerHandler::Enter);
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerStay), Plain>; })
        handlers |= Bit(TriggerHandler::Stay);
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerExit), Plain>; })
        handlers |= Bit(TriggerHandler::Exit);
    return handlers;
}

}  // namespace ember

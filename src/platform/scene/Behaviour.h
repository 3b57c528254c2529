#pragma once
#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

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
    Routine InvokeRoutine(std::string method, float delay);

    bool enabled_ = true;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
};

}  // namespace ember

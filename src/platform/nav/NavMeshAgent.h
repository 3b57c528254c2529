#pragma once
// Walks its object over the navigation mesh. The tuning values are plain fields that game code
// may change at any time (a slowed animal); they take effect on the next navigation step.
// While disabled or inactive the agent is off the mesh and keeps no route.
#include "platform/math/Math.h"
#include "platform/nav/NavAgentParams.h"
#include "platform/nav/NavPath.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace ember {

class NavigationSystem;

class NavMeshAgent : public Behaviour {
    EMBER_COMPONENT(NavMeshAgent)
  public:
    // Speed, acceleration, angular speed, stopping distance, radius and height, handed whole to
    // the crowd whenever they differ from what it has.
    NavAgentParams params;

    // Sets off toward the mesh point nearest `target`. False when the agent is off or no route
    // exists now (it keeps trying as the mesh changes).
    bool SetDestination(Vec3 target);
    void ResetPath();
    void Warp(Vec3 position);

    // Length of the route still ahead; 0 before any destination, once it is reached, and while
    // the agent is off.
    float remainingDistance() const;
    Vec3 velocity() const;
    Vec3 destination() const;
    bool hasPath() const;
    NavPathStatus pathStatus() const;
    bool isOnNavMesh() const;
    bool isStopped() const { return stopped_; }
    void SetStopped(bool stopped);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class NavigationSystem;
    NavigationSystem* system_ = nullptr;
    int agentId_ = -1;
    bool stopped_ = false;
    // What the navigation step last wrote to the transform, to tell its own moves from others'.
    Vec3 writtenPosition_{0.0f};
    // The object's world rotation then, of which writtenYaw_ is the heading.
    Quat writtenRotation_{1, 0, 0, 0};
    float writtenYaw_ = 0.0f;
};

}  // namespace ember

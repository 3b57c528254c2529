#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/BodyDesc.h"
#include "platform/physics/ColliderDesc.h"
#include "platform/physics/ColliderInfo.h"
#include "platform/physics/CollisionFlags.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/MoverDesc.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/QueryTriggers.h"
#include "platform/physics/RayHit.h"
#include "platform/physics/TriggerEvent.h"

namespace ember {

// The physics of one world: colliders (box, sphere, capsule), rigid bodies, character movers,
// overlap and ray queries, and trigger pairs. Knows nothing of scene objects; the scene layer
// keeps it in step with transforms and turns its trigger events into behaviour calls.
//
// Trigger pairs: two enabled colliders on interacting layers, at least one a trigger and at
// least one attached to a body (dynamic, kinematic or a mover), never both on the same body.
// Each pair gets Enter once, Stay on every later step it still touches, and Exit exactly once
// for every Enter. Moving apart is noticed by the next Step; anything that removes a collider
// from a pair (disabled, destroyed, detached, turned solid, moved to a layer that does not
// interact) sends the Exit at once, while both colliders still exist. Within a step the calls
// go exits, enters, stays, each in order of the colliders' creation.
//
// Every call taking a handle of something already destroyed does nothing.
class PhysicsSpace {
  public:
    using TriggerListener = std::function<void(const TriggerEvent&)>;

    PhysicsSpace();
    ~PhysicsSpace();
    PhysicsSpace(const PhysicsSpace&) = delete;
    PhysicsSpace& operator=(const PhysicsSpace&) = delete;

    void SetGravity(Vec3 gravity);
    Vec3 Gravity() const;
    void SetLayers(const PhysicsLayers& layers);
    const PhysicsLayers& Layers() const;
    void SetTriggerListener(TriggerListener listener);

    // Colliders.
    ColliderId CreateCollider(const ColliderDesc& desc);
    void DestroyCollider(ColliderId id);
    bool IsAlive(ColliderId id) const;
    void SetColliderShape(ColliderId id, const ColliderShape& shape);
    void SetColliderPose(ColliderId id, const ColliderPose& pose);
    void SetColliderTrigger(ColliderId id, bool isTrigger);
    void SetColliderEnabled(ColliderId id, bool enabled);
    void SetColliderLayer(ColliderId id, int layer);
    // Hands the collider to a body (it then moves with it), or back to the world with none.
    void AttachCollider(ColliderId id, BodyId body);
    std::optional<ColliderInfo> Collider(ColliderId id) const;
    std::uint64_t UserData(ColliderId id) const;  // 0 for a collider that is gone
    // Every live collider, oldest first.
    void ForEachCollider(const std::function<void(const ColliderInfo&)>& visit) const;

    // Rigid bodies. Poses are those of the body's object; the centre of mass follows from the
    // solid colliders attached.
    BodyId CreateBody(const BodyDesc& desc);
    // Its colliders stay, as static colliders.
    void DestroyBody(BodyId id);
    bool IsAlive(BodyId id) const;
    void SetBodyKinematic(BodyId id, bool kinematic);
    void SetBodyMass(BodyId id, float mass);
    void SetBodyUseGravity(BodyId id, bool useGravity);
    void SetBodyDamping(BodyId id, float drag, float angularDrag);
    // Places the body's object; attached colliders come along. A kinematic body pushes dynamic
    // ones it sweeps through on the next step.
    void SetBodyPose(BodyId id, Vec3 position, Quat rotation);
    Vec3 BodyPosition(BodyId id) const;
    Quat BodyRotation(BodyId id) const;
    Vec3 Velocity(BodyId id) const;
    void SetVelocity(BodyId id, Vec3 velocity);
    Vec3 AngularVelocity(BodyId id) const;  // radians per second
    void SetAngularVelocity(BodyId id, Vec3 angularVelocity);
    // Only dynamic bodies take forces; a force acts through the next step alone.
    void AddForce(BodyId id, Vec3 force, ForceMode mode);
    bool IsSleeping(BodyId id) const;
    std::optional<BodyType> TypeOf(BodyId id) const;

    // Character movers. Each owns a body and its capsule collider; other colliders may be
    // attached to that body (they then count as moving for trigger pairs).
    MoverId CreateMover(const MoverDesc& desc);
    void DestroyMover(MoverId id);
    bool IsAlive(MoverId id) const;
    ColliderId MoverCollider(MoverId id) const;
    BodyId MoverBody(MoverId id) const;
    // Slides the capsule by `displacement` along solid colliders on interacting layers. A
    // disabled mover does not move.
    CollisionFlags Move(MoverId id, Vec3 displacement);
    // Puts the mover somewhere without collision (its object was moved).
    void SetMoverPosition(MoverId id, Vec3 position);
    void SetMoverRotation(MoverId id, Quat rotation);
    Vec3 MoverPosition(MoverId id) const;
    void SetMoverShape(MoverId id, Vec3 center, float radius, float height);
    void SetMoverStepOffset(MoverId id, float stepOffset);
    void SetMoverSlopeLimit(MoverId id, float degrees);
    void SetMoverSkinWidth(MoverId id, float skinWidth);
    bool IsGrounded(MoverId id) const;
    CollisionFlags LastMoveFlags(MoverId id) const;

    // One fixed step: Simulate, then UpdateTriggers. The two halves are there for a caller that
    // wants to write moved bodies back to its objects before the trigger calls are made.
    void Step(float dt);
    void Simulate(float dt);
    void UpdateTriggers();

    // Queries against colliders whose layer is in `layerMask`.
    bool CheckBox(Vec3 center, Vec3 halfExtents, Quat rotation, std::uint32_t layerMask,
                  QueryTriggers triggers = QueryTriggers::Ignore) const;
    bool CheckSphere(Vec3 center, float radius, std::uint32_t layerMask,
                     QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Oldest first.
    std::vector<ColliderId> OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                          QueryTriggers triggers = QueryTriggers::Ignore) const;
    std::vector<ColliderId> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, std::uint32_t layerMask,
                                       QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Nearest hit within maxDistance along direction (need not be normalised).
    std::optional<RayHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                  QueryTriggers triggers = QueryTriggers::Ignore) const;

    std::size_t TriggerPairCount() const;
    std::size_t ColliderCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ember

#pragma once
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/CollisionFlags.h"
#include "platform/physics/PhysicsDebugLine.h"
#include "platform/physics/PhysicsSpace.h"
#include "platform/physics/TriggerPairSides.h"
#include "platform/scene/ObjectId.h"
#include "platform/scene/WorldSystem.h"

namespace ember {

class Behaviour;
class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class World;

// The world's physics. At every fixed step it first brings the physics space in line with the
// scene — static and kinematic colliders and bodies follow their objects (parents, re-parenting
// and scale included), shapes, trigger flags and layers follow their fields — then simulates,
// writes dynamic bodies' poses back to their objects, and makes the trigger calls: each call
// goes to every behaviour of both colliders' objects, disabled ones too, first the older
// collider's object, then the other's. Every side that got an Enter gets exactly one Exit,
// also when the pair ends inside a handler.
class PhysicsWorld : public WorldSystem {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    void FixedStep(float fixedDeltaTime) override;
    void OnSceneLoaded() override;

    PhysicsSpace& space() { return space_; }
    const PhysicsSpace& space() const { return space_; }
    // Takes the layer names and collision matrix of the active settings.
    void ApplySettings();
    // Brings every collider and body in line with its object now; the fixed step starts so.
    void Sync();
    // Outlines of the enabled colliders for the debug view.
    std::vector<PhysicsDebugLine> DebugLines() const;

    Collider* ColliderOf(ColliderId id) const;
    Rigidbody* RigidbodyOf(BodyId id) const;

    // The components' side.
    void Enable(Collider& collider);
    void Disable(Collider& collider);
    void Remove(Collider& collider);
    void Forget(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void SyncBody(Rigidbody& body);
    CollisionFlags Move(CharacterController& controller, Vec3 motion);

  private:
    template <class T>
    static void SwapRemove(std::vector<T*>& list, T& item);
    template <class T>
    static void AskAhead(const std::vector<T*>& list, std::size_t i);
    using PairKey = TriggerPairSides::Key;
    enum : std::uint8_t { kFirstSide = 1, kSecondSide = 2 };

    void CreateCollider(Collider& c);
    void CreateMover(CharacterController& c);
    bool AsHandedOver(const Collider& c) const;
    bool RidesOwnBody(const Collider& c) const;
    void SyncCollider(Collider& c);
    void SyncMover(CharacterController& c);
    void SyncOwner(Collider& c);
    void ReattachBelow(GameObject& object);
    BodyId OwnerBody(const GameObject& object) const;
    void WriteBack();
    bool StillThere(const Collider& c, ObjectId id) const;

    void OnTrigger(const TriggerEvent& e);
    bool CallSide(Collider& self, Collider& other, TriggerPhase phase);
    void CallExit(const PairKey& key, Collider& a, Collider& b);
    bool Freed(ObjectId id) const;

    World& world_;
    PhysicsSpace space_;
    std::vector<Collider*> colliders_;                      // with a collider in the space, movers included
    std::vector<Collider*> movers_;                         // character controllers
    std::vector<Rigidbody*> bodies_;                        // enabled rigid bodies
    std::unordered_set<Collider*> known_;                   // every collider pointing at this system
    std::unordered_map<const GameObject*, BodyId> owners_;  // objects carrying a body or mover
    std::unordered_map<std::uint64_t, Rigidbody*> rigidbodies_;
    std::uint64_t epoch_ = 1;   // changes whenever a body comes or goes
    TriggerPairSides entered_;  // sides that had their Enter
    struct InFlight {
        PairKey key;
        bool ended = false;  // its exit came while its calls were being made
    };
    std::vector<InFlight> inFlight_;
    int delivering_ = 0;
    std::vector<ObjectId> freed_;  // colliders freed during the trigger calls under way
    std::vector<std::pair<ObjectId, Behaviour*>> callees_;  // behaviours of the calls under way
};

}  // namespace ember

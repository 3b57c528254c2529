#pragma once
// The state shared by the physics space's parts (colliders, bodies, movers, triggers, queries):
// the two Bullet worlds, the records behind the handles, and the trigger tracker. Only the
// physics space's own files include this.
//
// Two Bullet worlds share the work. The dynamics world holds what the solver needs: solid
// static colliders, one rigid body per dynamic or kinematic body (a compound of its solid
// colliders) and the movers' capsules as kinematic obstacles. A kinematic body only pushes
// dynamic ones, so while no dynamic body is on a layer it can meet it stays out of the solver
// (parked) and costs nothing there; it comes back, moving as it would have, when one appears.
// The collider space holds every enabled collider on its own, exactly as placed; queries, mover sweeps and
// trigger pairs run there, so the solver never sees a trigger and a query never has to look inside a
// compound.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsSpace.h"
#include "platform/physics/ScaledShape.h"
#include "platform/physics/TriggerTracker.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/SharedShapes.h"
#include "platform/physics/bullet/SolverPairFilter.h"
#include "platform/physics/bullet/SolverWorld.h"
#include "platform/physics/bullet/TargetMotionState.h"
#include "platform/physics/bullet/TriggerCandidates.h"

namespace ember {

struct PhysicsSpace::Impl {
    static constexpr std::uint32_t kNone = 0xffffffffu;

    struct ColliderRec {
        std::uint32_t generation = 1;
        bool alive = false;
        bool dying = false;
        std::uint64_t serial = 0;
        ColliderShape shape;
        ColliderPose pose;
        ScaledShape world;
        ScaledShape built;  // dimensions the Bullet shapes were made for
        bool trigger = false;
        bool enabled = true;
        int layer = 0;
        std::uint32_t body = kNone;
        Vec3 relPosition{0};  // pose relative to the body's object, while attached
        Quat relRotation{1, 0, 0, 0};
        bool moverCapsule = false;
        std::uint64_t userData = 0;
        std::shared_ptr<btConvexShape> spaceShape, solverShape;  // shared by colliders of one size
        std::unique_ptr<btCollisionObject> spaceObject, solverObject;
        bool inSpace = false, inSolver = false;
    };
    // A collider's tight bounds in the collider space. They sit apart from the records, by slot,
    // so that the trigger pass can turn away the candidate pairs whose colliders are apart
    // without reading the two records.
    struct SpaceBounds {
        btVector3 lo{0, 0, 0}, hi{0, 0, 0};
    };
    struct BodyRec {
        std::uint32_t generation = 1;
        bool alive = false;
        BodyType type = BodyType::Dynamic;
        float mass = 1, drag = 0, angularDrag = 0.05f, friction = 0.6f, restitution = 0;
        bool useGravity = true;
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 centerOfMass{0};  // in the object's frame
        std::vector<std::uint32_t> colliders;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<TargetMotionState> motion;
        std::unique_ptr<btRigidBody> rigid;
        std::uint32_t group = 0, mask = 0;  // the solver's filter bits: its solids' layers, what they meet
        std::uint32_t countedGroups = 0;    // layers it counts for in dynamicLayers while in the solver
        bool inSolver = false;
        bool parked = false;  // kinematic, and no dynamic body is on a layer it meets
        // A kinematic body's moves between steps, so that one back from parking starts with the
        // velocity the solver would have derived: the step count when it was first moved after a
        // step, its target then, and the velocity of the step before.
        std::uint64_t movedAfterStep = 0;
        btTransform stepStart = btTransform::getIdentity();
        btVector3 lastLinear{0, 0, 0}, lastAngular{0, 0, 0};
        // A parked body moved on every step has the velocity of the step before worked out only
        // when asked for, from lastFrom to stepStart over lastOver; lastOver 0: lastLinear and
        // lastAngular hold it.
        btTransform lastFrom = btTransform::getIdentity();
        float lastOver = 0;
    };
    struct MoverRec {
        std::uint32_t generation = 1;
        bool alive = false;
        std::uint32_t body = kNone;
        std::uint32_t collider = kNone;
        Vec3 center{0, 1, 0};
        float radius = 0.5f, height = 2;
        CharacterMover::Settings settings;
        CollisionFlags flags = CollisionNone;
    };

    class MoverWorld;

    // Collider-space pairs worth tracking: only those that can make trigger calls. Each proxy
    // carries what the choice needs (ProxyGroup, ProxyMask): its layer, trigger flag and body
    // (numbered from 1, wrapping past 2^25), so that the trees' searches of crowds, piles and
    // fields of volumes settle candidates without reading the colliders' records.
    struct TriggerFilter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };
    // How far the collider space stretches a moved collider's bounds along its motion, in halves
    // of its size (Bullet's prediction, read as each move is handed over). A body falling or
    // flying faster than kFlyingSpeed (m/s) crosses a short stretch in a few steps and re-entered
    // the trees each time (2,000 volumes and 500 falling crates: 10 instead of 3 took 4-5% off
    // the frame). Walkers, and meat come to rest, move little per step, and a longer stretch only
    // brings them more candidates, which stay long after (3 to 6 for all made the 1,000-hog frame
    // 4% slower, 10 for every dynamic body the 2,000-hog frame, with its heaps of meat, 8-12%).
    static constexpr float kWalkingPrediction = 3, kFlyingPrediction = 10, kFlyingSpeed = 1;
    static constexpr std::uint32_t kProxyLayer = 31, kProxyTrigger = 1 << 5, kProxyOnBody = 1 << 6;
    static constexpr int kProxyBodyShift = 7;
    static int ProxyGroup(const ColliderRec& c) {
        std::uint32_t group = std::uint32_t(c.layer) | (c.trigger ? kProxyTrigger : 0);
        if (c.body != kNone) group |= kProxyOnBody | (c.body + 1) << kProxyBodyShift;
        return int(group);
    }
    int ProxyMask(const ColliderRec& c) const { return int(layers.CollisionMask(c.layer)); }

    SharedShapes shapes;  // before the worlds and records that use them
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher solverDispatcher{&config};
    btDbvtBroadphase solverBroadphase;
    btSequentialImpulseConstraintSolver solver;
    SolverWorld dynamics{&solverDispatcher, &solverBroadphase, &solver, &config};
    btCollisionDispatcher spaceDispatcher{&config};
    TriggerCandidates triggerCandidates;  // the collider space's pairs; outlives its broadphase
    btDbvtBroadphase spaceBroadphase;
    btCollisionWorld space{&spaceDispatcher, &spaceBroadphase, &config};
    SolverPairFilter solverFilter;
    TriggerFilter triggerFilter;

    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<SpaceBounds> spaceBounds;  // by slot, as colliders
    std::vector<std::uint32_t> freeColliders;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::vector<std::unique_ptr<MoverRec>> movers;
    std::vector<std::uint32_t> freeMovers;
    std::uint64_t nextSerial = 1;
    std::size_t liveColliders = 0;

    PhysicsLayers layers;
    // Dynamic bodies in the solver, per layer of their solids; parking follows the layers in use.
    std::array<std::uint32_t, PhysicsLayers::kCount> dynamicLayers{};
    std::uint32_t dynamicGroups = 0;  // layers with a dynamic body
    bool parkingSettled = true;       // false once dynamicGroups or the layers changed
    std::uint64_t steps = 0;          // solver steps taken
    // The dynamic bodies in the solver, by slot: those a step moves.
    std::vector<std::uint32_t> dynamicSlots;
    float lastDt = 0;
    TriggerTracker tracker;
    std::vector<TriggerTracker::Overlap> touching;  // reused by every step
    TriggerListener listener;
    bool stepping = false;

    Impl();
    ~Impl();

    // ---- lookup

    ColliderRec* Find(ColliderId id) const {
        if (!id.IsValid() || id.index >= colliders.size()) return nullptr;
        ColliderRec* c = colliders[id.index].get();
        return c->alive && c->generation == id.generation ? c : nullptr;
    }
    // Changes are refused for a collider whose destruction is under way.
    ColliderRec* FindLive(ColliderId id) const {
        ColliderRec* c = Find(id);
        return c && !c->dying ? c : nullptr;
    }
    BodyRec* Find(BodyId id) const {
        if (!id.IsValid() || id.index >= bodies.size()) return nullptr;
        BodyRec* b = bodies[id.index].get();
        return b->alive && b->generation == id.generation ? b : nullptr;
    }
    MoverRec* Find(MoverId id) const {
        if (!id.IsValid() || id.index >= movers.size()) return nullptr;
        MoverRec* m = movers[id.index].get();
        return m->alive && m->generation == id.generation ? m : nullptr;
    }
    ColliderId IdOf(std::uint32_t slot) const { return {slot, colliders[slot]->generation}; }
    BodyId BodyIdOf(std::uint32_t slot) const { return {slot, bodies[slot]->generation}; }
    bool IsRigid(std::uint32_t body) const { return body != kNone && bodies[body]->type != BodyType::Mover; }

    // ---- trigger rules

    bool TriggerEligible(const ColliderRec& a, const ColliderRec& b) const {
        if (!a.alive || !b.alive || a.dying || b.dying || !a.enabled || !b.enabled) return false;
        if (!a.trigger && !b.trigger) return false;
        if (a.body == kNone && b.body == kNone) return false;
        if (a.body != kNone && a.body == b.body) return false;
        return layers.Collides(a.layer, b.layer);
    }
    void Deliver(const std::vector<TriggerTracker::Call>& calls);
    // Ends, with their exits, the pairs of `slot` that may no longer make trigger calls.
    void EndIneligiblePairs(std::uint32_t slot);
    void EndIneligiblePairs(const std::vector<std::uint32_t>& slots);
    void CollectTouching(std::vector<TriggerTracker::Overlap>& touching);
    void UpdateTriggers();

    // ---- colliders

    void SetRelative(ColliderRec& c, const BodyRec& b);
    bool StandaloneSolid(const ColliderRec& c) const {
        return c.enabled && !c.trigger && !c.dying && !IsRigid(c.body);
    }
    // Recomputes where the collider is and brings its Bullet objects along. Returns true when
    // its dimensions changed (its body's compound then needs rebuilding).
    bool Place(ColliderRec& c);
    void AddStandalone(ColliderRec& c);
    // Puts the collider into the worlds its state calls for.
    void Reinsert(ColliderRec& c);
    std::uint32_t AllocCollider();
    ColliderId CreateCollider(const ColliderDesc& d, bool moverCapsule);
    void DestroyCollider(ColliderId id);
    int CheckedLayer(int layer) const;
    // Applies a change of trigger flag, enabled flag or layer.
    void ChangeMembership(std::uint32_t slot);
    // The body's object moved (by its owner or by the solver): bring its colliders along.
    void CarryColliders(BodyRec& b);

    // ---- bodies

    btTransform BodyFrame(const BodyRec& b) const {
        return Frame(b.position, b.rotation) * btTransform(btQuaternion::getIdentity(), ToBt(b.centerOfMass));
    }
    void RebuildBody(std::uint32_t slot);
    void JoinSolver(BodyRec& b);
    void LeaveSolver(BodyRec& b);
    // Whether a kinematic body may meet one of the dynamic bodies: it is parked otherwise.
    bool MeetsDynamic(const BodyRec& b) const;
    // Parks and brings back kinematic bodies after the dynamic bodies' layers changed.
    void SettleParking();
    void Unpark(BodyRec& b);
    // A kinematic body's velocity as the solver derived (or, parked, would have derived) it.
    void KinematicVelocity(const BodyRec& b, btVector3& linear, btVector3& angular) const;
    // Keeps the velocity a parked body has now as that of the step before, as it is first moved
    // after a step.
    void HoldParkedVelocity(BodyRec& b) const;
    std::uint32_t CreateBody(const BodyDesc& d);
    void DestroyBody(std::uint32_t slot);
    void SetBodyPose(BodyRec& b, Vec3 position, Quat rotation);
    void Simulate(float dt);

    // ---- queries

    std::vector<std::uint32_t> Overlapping(const ScaledShape& placed, std::uint32_t mask,
                                           QueryTriggers triggers, bool firstOnly);
    std::vector<ColliderId> ToIds(const std::vector<std::uint32_t>& slots) const;
};

}  // namespace ember

#include "platform/physics/PhysicsSpace.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log/Log.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/ScaledShape.h"
#include "platform/physics/ShapeOverlap.h"
#include "platform/physics/TriggerTracker.h"

// Two Bullet worlds share the work. The dynamics world holds what the solver needs: solid
// static colliders, one rigid body per dynamic or kinematic body (a compound of its solid
// colliders) and the movers' capsules as kinematic obstacles. The collider space holds every
// enabled collider on its own, exactly as placed; queries, mover sweeps and trigger pairs run
// there, so the solver never sees a trigger and a query never has to look inside a compound.

namespace ember {

namespace {

constexpr std::uint32_t kNone = 0xffffffffu;
constexpr float kBoxMargin = 0.04f;

btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
btTransform Frame(Vec3 position, Quat rotation) {
    return btTransform(ToBt(glm::normalize(rotation)), ToBt(position));
}
btTransform ShapeFrame(const ScaledShape& s) {
    return Frame(s.center, s.rotation);
}

bool SameDimensions(const ScaledShape& a, const ScaledShape& b) {
    return a.type == b.type && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.halfSegment == b.halfSegment && a.axis == b.axis;
}

bool NearlySame(Vec3 a, Vec3 b) {
    return glm::length(a - b) < 1e-5f;
}
bool NearlySame(Quat a, Quat b) {
    return std::fabs(glm::dot(a, b)) > 1.0f - 1e-7f;
}

float SmallestSize(const ScaledShape& s) {
    if (s.type == ShapeType::Box) return std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
    return s.radius;
}

// Shapes for the collider space are exact (boxes without rounded edges); shapes for the solver
// keep Bullet's collision margin, which its contact generation relies on.
std::unique_ptr<btConvexShape> MakeShape(const ScaledShape& s, bool forSolver) {
    switch (s.type) {
        case ShapeType::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
            box->setMargin(forSolver ? std::min(kBoxMargin, 0.25f * SmallestSize(s)) : 0.0f);
            return box;
        }
        case ShapeType::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ShapeType::Capsule: {
            float length = std::max(2.0f * s.halfSegment, 1e-4f);
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, length);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, length);
            return std::make_unique<btCapsuleShape>(s.radius, length);
        }
    }
    return std::make_unique<btSphereShape>(s.radius);
}

// Exact overlap (touching counts) of two convex shapes.
bool ShapesTouch(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                 const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    btVector3 guess = ta.getOrigin() - tb.getOrigin();
    if (guess.fuzzyZero()) guess = btVector3(1, 0, 0);
    if (btGjkEpaSolver2::Distance(a, ta, b, tb, guess, r))
        return r.distance <= a->getMargin() + b->getMargin();
    return true;  // the cores overlap
}

// World-space bounds of a placed shape.
void Bounds(const ScaledShape& s, btVector3& lo, btVector3& hi) {
    Vec3 reach;
    Vec3 centre = s.center;
    if (s.type == ShapeType::Box) {
        const glm::mat3 m = glm::mat3_cast(s.rotation);
        for (int i = 0; i < 3; ++i)
            reach[i] = std::fabs(m[0][i]) * s.halfExtents.x + std::fabs(m[1][i]) * s.halfExtents.y +
                       std::fabs(m[2][i]) * s.halfExtents.z;
    } else {
        const Vec3 half = (s.SegmentEnd() - s.SegmentStart()) * 0.5f;
        reach = glm::abs(half) + Vec3(s.radius);
    }
    lo = ToBt(centre - reach);
    hi = ToBt(centre + reach);
}

// The closed forms first; Bullet's convex test for the rest.
bool PlacedShapesTouch(const ScaledShape& sa, const btConvexShape* a, const btTransform& ta,
                       const ScaledShape& sb, const btConvexShape* b, const btTransform& tb) {
    switch (ShapeOverlap::Test(sa, sb)) {
        case ShapeOverlap::Result::Apart:
            return false;
        case ShapeOverlap::Result::Touching:
            return true;
        case ShapeOverlap::Result::Unknown:
            break;
    }
    return ShapesTouch(a, ta, b, tb);
}

// Kinematic bodies are driven through their motion state: Bullet reads the target at the start
// of each step and derives the velocity that pushes dynamic bodies.
struct TargetMotionState : btMotionState {
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& out) const override { out = target; }
    void setWorldTransform(const btTransform&) override {}
};

}  // namespace

struct PhysicsSpace::Impl {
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
        std::unique_ptr<btConvexShape> spaceShape, solverShape;
        std::unique_ptr<btCollisionObject> spaceObject, solverObject;
        bool inSpace = false, inSolver = false;
        btVector3 lo{0, 0, 0}, hi{0, 0, 0};  // tight bounds in the collider space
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
        bool inSolver = false;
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

    // Solid pairs worth solving: layers interact and at least one side is dynamic.
    struct SolverFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
            if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
            auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
            auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
            return !(o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject());
        }
    };
    // Collider-space pairs worth tracking: only those that can make trigger calls.
    struct TriggerFilter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
            auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
            return impl->TriggerEligible(*impl->colliders[o0->getUserIndex()],
                                         *impl->colliders[o1->getUserIndex()]);
        }
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher solverDispatcher{&config};
    btDbvtBroadphase solverBroadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&solverDispatcher, &solverBroadphase, &solver, &config};
    btCollisionDispatcher spaceDispatcher{&config};
    btDbvtBroadphase spaceBroadphase;
    btCollisionWorld space{&spaceDispatcher, &spaceBroadphase, &config};
    SolverFilter solverFilter;
    TriggerFilter triggerFilter;

    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<std::uint32_t> freeColliders;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::vector<std::unique_ptr<MoverRec>> movers;
    std::vector<std::uint32_t> freeMovers;
    std::uint64_t nextSerial = 1;
    std::size_t liveColliders = 0;

    PhysicsLayers layers;
    TriggerTracker tracker;
    TriggerListener listener;
    bool stepping = false;

    Impl() {
        triggerFilter.impl = this;
        dynamics.getPairCache()->setOverlapFilterCallback(&solverFilter);
        space.getPairCache()->setOverlapFilterCallback(&triggerFilter);
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        // Piles of small boxes (meat) at a 50 Hz step need more solver work than Bullet's defaults
        // to come to rest: friction along two directions, remembered between steps, and twice
        // the iterations. Only contacts of dynamic bodies pay for it.
        dynamics.getSolverInfo().m_solverMode |=
            SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
        dynamics.getSolverInfo().m_numIterations = 20;
        // Bounds of moving things are stretched along their motion by their own size, so a body
        // walking through a field of volumes re-enters the broadphase trees every dozen steps
        // instead of every step; the exact tests sort out the extra candidates.
        solverBroadphase.m_prediction = 1;
        spaceBroadphase.m_prediction = 1;
    }

    ~Impl() {
        for (auto& c : colliders) {
            if (c->inSpace) space.removeCollisionObject(c->spaceObject.get());
            if (c->inSolver) dynamics.removeCollisionObject(c->solverObject.get());
        }
        for (auto& b : bodies)
            if (b->inSolver) dynamics.removeRigidBody(b->rigid.get());
    }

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
    std::uint32_t SlotOf(const ColliderRec& c) const {
        return static_cast<std::uint32_t>(c.spaceObject->getUserIndex());
    }
    bool IsRigid(std::uint32_t body) const { return body != kNone && bodies[body]->type != BodyType::Mover; }

    // ---- trigger rules

    bool TriggerEligible(const ColliderRec& a, const ColliderRec& b) const {
        if (!a.alive || !b.alive || a.dying || b.dying || !a.enabled || !b.enabled) return false;
        if (!a.trigger && !b.trigger) return false;
        if (a.body == kNone && b.body == kNone) return false;
        if (a.body != kNone && a.body == b.body) return false;
        return layers.Collides(a.layer, b.layer);
    }

    void Deliver(const std::vector<TriggerTracker::Call>& calls) {
        if (calls.empty()) return;
        TriggerListener sink = listener;
        for (const auto& call : calls)
            if (tracker.Claim(call) && sink) sink(call.event);
    }

    // Ends, with their exits, the pairs of `slot` that may no longer make trigger calls.
    void EndIneligiblePairs(std::uint32_t slot) {
        ColliderId id = IdOf(slot);
        Deliver(tracker.EndPairsIf([&](ColliderId a, ColliderId b) {
            if (a != id && b != id) return false;
            ColliderRec* ra = Find(a);
            ColliderRec* rb = Find(b);
            return !ra || !rb || !TriggerEligible(*ra, *rb);
        }));
    }
    void EndIneligiblePairs(const std::vector<std::uint32_t>& slots) {
        for (std::uint32_t s : slots)
            if (colliders[s]->alive) EndIneligiblePairs(s);
    }

    // ---- collider placement

    btTransform BodyFrame(const BodyRec& b) const {
        return Frame(b.position, b.rotation) * btTransform(btQuaternion::getIdentity(), ToBt(b.centerOfMass));
    }

    void SetRelative(ColliderRec& c, const BodyRec& b) {
        Quat inv = glm::conjugate(glm::normalize(b.rotation));
        c.relPosition = inv * (c.pose.position - b.position);
        c.relRotation = glm::normalize(inv * c.pose.rotation);
    }

    bool StandaloneSolid(const ColliderRec& c) const {
        return c.enabled && !c.trigger && !c.dying && !IsRigid(c.body);
    }

    // Recomputes where the collider is and brings its Bullet objects along. Returns true when
    // its dimensions changed (its body's compound then needs rebuilding).
    bool Place(ColliderRec& c) {
        if (c.body != kNone) {
            const BodyRec& b = *bodies[c.body];
            if (c.moverCapsule) {
                c.pose.position = b.position;
                c.pose.rotation = Quat(1, 0, 0, 0);
            } else {
                c.pose.position = b.position + b.rotation * c.relPosition;
                c.pose.rotation = glm::normalize(b.rotation * c.relRotation);
            }
        }
        c.world = ScaledShape::From(c.shape, c.pose);
        bool resized = !c.spaceShape || !SameDimensions(c.world, c.built);
        if (resized) {
            bool wasInSolver = c.inSolver;
            if (wasInSolver) {
                dynamics.removeCollisionObject(c.solverObject.get());
                c.inSolver = false;
            }
            auto spaceShape = MakeShape(c.world, false);
            auto solverShape = MakeShape(c.world, true);
            c.spaceObject->setCollisionShape(spaceShape.get());
            c.solverObject->setCollisionShape(solverShape.get());
            c.spaceShape = std::move(spaceShape);
            c.solverShape = std::move(solverShape);
            c.built = c.world;
            c.solverObject->setWorldTransform(ShapeFrame(c.world));
            if (wasInSolver) AddStandalone(c);
        }
        btTransform t = ShapeFrame(c.world);
        c.spaceObject->setWorldTransform(t);
        c.spaceShape->getAabb(t, c.lo, c.hi);
        if (c.inSpace) space.updateSingleAabb(c.spaceObject.get());
        if (c.inSolver) {
            c.solverObject->setWorldTransform(t);
            dynamics.updateSingleAabb(c.solverObject.get());
        }
        return resized;
    }

    void AddStandalone(ColliderRec& c) {
        bool moving = c.body != kNone;  // on a mover: an obstacle that moves
        c.solverObject->setCollisionFlags(moving ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                 : btCollisionObject::CF_STATIC_OBJECT);
        if (moving) c.solverObject->setActivationState(DISABLE_DEACTIVATION);
        c.solverObject->setFriction(0.6f);
        dynamics.addCollisionObject(c.solverObject.get(), int(1u << c.layer),
                                    int(layers.CollisionMask(c.layer)));
        c.inSolver = true;
    }

    // Puts the collider into the worlds its state calls for.
    void Reinsert(ColliderRec& c) {
        if (c.inSpace) {
            space.removeCollisionObject(c.spaceObject.get());
            c.inSpace = false;
        }
        if (c.inSolver) {
            dynamics.removeCollisionObject(c.solverObject.get());
            c.inSolver = false;
        }
        if (!c.enabled || c.dying) return;
        c.spaceObject->setWorldTransform(ShapeFrame(c.world));
        space.addCollisionObject(c.spaceObject.get(), 1, -1);
        c.inSpace = true;
        if (StandaloneSolid(c)) {
            c.solverObject->setWorldTransform(ShapeFrame(c.world));
            AddStandalone(c);
        }
    }

    // ---- bodies

    void RebuildBody(std::uint32_t slot) {
        if (!IsRigid(slot)) return;
        BodyRec& b = *bodies[slot];
        if (!b.alive) return;
        if (b.inSolver) {
            dynamics.removeRigidBody(b.rigid.get());
            b.inSolver = false;
        }
        std::vector<ColliderRec*> solids;
        for (std::uint32_t s : b.colliders) {
            ColliderRec& c = *colliders[s];
            if (c.enabled && !c.trigger && !c.dying) solids.push_back(&c);
        }
        // Centre of mass: the volume-weighted centre of the solid colliders.
        Quat inv = glm::conjugate(glm::normalize(b.rotation));
        Vec3 com(0);
        float volume = 0;
        float smallest = std::numeric_limits<float>::max();
        std::uint32_t group = 0, mask = 0;
        for (ColliderRec* c : solids) {
            float v = std::max(c->world.Volume(), 1e-9f);
            com += (inv * (c->world.center - b.position)) * v;
            volume += v;
            smallest = std::min(smallest, SmallestSize(c->world));
            group |= 1u << c->layer;
            mask |= layers.CollisionMask(c->layer);
        }
        b.centerOfMass = volume > 0 ? com / volume : Vec3(0);

        btTransform frame = BodyFrame(b);
        btTransform toBody = frame.inverse();
        auto compound = std::make_unique<btCompoundShape>(false, int(solids.size()));
        for (ColliderRec* c : solids)
            compound->addChildShape(toBody * ShapeFrame(c->world), c->solverShape.get());
        btRigidBody& rigid = *b.rigid;
        rigid.setCollisionShape(compound.get());
        b.compound = std::move(compound);

        int flags = rigid.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (b.type == BodyType::Dynamic) {
            float mass = std::max(b.mass, 1e-4f);
            btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
            if (!solids.empty()) b.compound->calculateLocalInertia(mass, inertia);
            rigid.setMassProps(mass, inertia);
            rigid.setCollisionFlags(flags);
            rigid.forceActivationState(ACTIVE_TAG);
            rigid.setDeactivationTime(0);
            if (!solids.empty()) {
                rigid.setCcdMotionThreshold(0.5f * smallest);
                rigid.setCcdSweptSphereRadius(0.8f * smallest);
            }
        } else {
            rigid.setMassProps(0, btVector3(0, 0, 0));
            rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            rigid.forceActivationState(DISABLE_DEACTIVATION);
            rigid.setLinearVelocity(btVector3(0, 0, 0));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
        }
        rigid.updateInertiaTensor();
        rigid.setDamping(std::clamp(b.drag, 0.0f, 1.0f), std::clamp(b.angularDrag, 0.0f, 1.0f));
        rigid.setFriction(b.friction);
        rigid.setRestitution(b.restitution);
        rigid.setSleepingThresholds(0.1f, 0.1f);
        if (b.useGravity)
            rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        else
            rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setWorldTransform(frame);
        rigid.setInterpolationWorldTransform(frame);
        b.motion->target = frame;
        dynamics.addRigidBody(&rigid, int(group), int(mask));
        if (!b.useGravity) rigid.setGravity(btVector3(0, 0, 0));
        b.inSolver = true;
    }

    // The body's object moved (by its owner or by the solver): bring its colliders along.
    void CarryColliders(BodyRec& b) {
        for (std::uint32_t s : b.colliders) Place(*colliders[s]);
    }

    std::uint32_t AllocCollider() {
        std::uint32_t slot;
        if (!freeColliders.empty()) {
            slot = freeColliders.back();
            freeColliders.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(colliders.size());
            colliders.push_back(std::make_unique<ColliderRec>());
        }
        return slot;
    }

    ColliderId CreateCollider(const ColliderDesc& d, bool moverCapsule) {
        std::uint32_t slot = AllocCollider();
        ColliderRec& c = *colliders[slot];
        std::uint32_t generation = c.generation;
        c = ColliderRec();
        c.generation = generation;
        c.alive = true;
        c.serial = nextSerial++;
        c.shape = d.shape;
        c.pose = d.pose;
        c.trigger = d.isTrigger;
        c.enabled = d.enabled;
        c.layer = CheckedLayer(d.layer);
        c.userData = d.userData;
        c.moverCapsule = moverCapsule;
        c.spaceObject = std::make_unique<btCollisionObject>();
        c.solverObject = std::make_unique<btCollisionObject>();
        c.spaceObject->setUserIndex(int(slot));
        c.solverObject->setUserIndex(int(slot));
        ++liveColliders;
        if (BodyRec* b = Find(d.body)) {
            c.body = d.body.index;
            SetRelative(c, *b);
            b->colliders.push_back(slot);
        }
        Place(c);
        Reinsert(c);
        if (!c.trigger && c.enabled) RebuildBody(c.body);
        return IdOf(slot);
    }

    void DestroyCollider(ColliderId id) {
        ColliderRec* c = FindLive(id);
        if (!c) return;
        std::uint32_t slot = id.index;
        c->dying = true;
        Reinsert(*c);  // leaves both worlds
        std::uint32_t body = c->body;
        if (body != kNone) {
            auto& list = bodies[body]->colliders;
            list.erase(std::remove(list.begin(), list.end(), slot), list.end());
            RebuildBody(body);
        }
        EndIneligiblePairs(slot);  // exits are made while the collider still exists
        c = colliders[slot].get();
        c->alive = false;
        c->dying = false;
        c->spaceObject.reset();
        c->solverObject.reset();
        c->spaceShape.reset();
        c->solverShape.reset();
        if (++c->generation == 0) c->generation = 1;
        freeColliders.push_back(slot);
        --liveColliders;
    }

    int CheckedLayer(int layer) const {
        if (layer >= 0 && layer < PhysicsLayers::kCount) return layer;
        Log::Warning("Physics layer " + std::to_string(layer) + " is outside 0..31; using 0");
        return 0;
    }

    // Applies a change of trigger flag, enabled flag or layer.
    void ChangeMembership(std::uint32_t slot) {
        ColliderRec& c = *colliders[slot];
        Reinsert(c);
        RebuildBody(c.body);
        EndIneligiblePairs(slot);
    }

    void DestroyBody(std::uint32_t slot) {
        BodyRec& b = *bodies[slot];
        if (b.inSolver) {
            dynamics.removeRigidBody(b.rigid.get());
            b.inSolver = false;
        }
        b.alive = false;
        std::vector<std::uint32_t> released = std::move(b.colliders);
        b.colliders.clear();
        for (std::uint32_t s : released) {
            ColliderRec& c = *colliders[s];
            c.body = kNone;
            Place(c);
            Reinsert(c);
        }
        b.rigid.reset();
        b.compound.reset();
        b.motion.reset();
        if (++b.generation == 0) b.generation = 1;
        freeBodies.push_back(slot);
        EndIneligiblePairs(released);
    }

    std::uint32_t CreateBody(const BodyDesc& d) {
        std::uint32_t slot;
        if (!freeBodies.empty()) {
            slot = freeBodies.back();
            freeBodies.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(bodies.size());
            bodies.push_back(std::make_unique<BodyRec>());
        }
        BodyRec& b = *bodies[slot];
        std::uint32_t generation = b.generation;
        b = BodyRec();
        b.generation = generation;
        b.alive = true;
        b.type = d.type;
        b.mass = d.mass;
        b.useGravity = d.useGravity;
        b.drag = d.drag;
        b.angularDrag = d.angularDrag;
        b.friction = d.friction;
        b.restitution = d.restitution;
        b.position = d.position;
        b.rotation = glm::normalize(d.rotation);
        if (b.type != BodyType::Mover) {
            b.motion = std::make_unique<TargetMotionState>();
            b.motion->target = Frame(b.position, b.rotation);
            b.compound = std::make_unique<btCompoundShape>(false, 0);
            btRigidBody::btRigidBodyConstructionInfo info(0, b.motion.get(), b.compound.get());
            b.rigid = std::make_unique<btRigidBody>(info);
            b.rigid->setUserIndex(int(slot));
            RebuildBody(slot);
        }
        return slot;
    }

    void SetBodyPose(BodyRec& b, Vec3 position, Quat rotation) {
        if (b.position == position && b.rotation == rotation) return;  // keeps resting bodies asleep
        b.position = position;
        b.rotation = glm::normalize(rotation);
        if (b.rigid) {
            btTransform frame = BodyFrame(b);
            b.motion->target = frame;
            if (b.type == BodyType::Dynamic) {
                b.rigid->setWorldTransform(frame);
                b.rigid->setInterpolationWorldTransform(frame);
                b.rigid->activate(true);
                if (b.inSolver) dynamics.updateSingleAabb(b.rigid.get());
            }
        }
        CarryColliders(b);
    }

    // ---- queries

    struct Candidates : btBroadphaseAabbCallback {
        std::vector<std::uint32_t> slots;
        bool process(const btBroadphaseProxy* proxy) override {
            slots.push_back(
                std::uint32_t(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserIndex()));
            return true;
        }
    };

    std::vector<std::uint32_t> Overlapping(const ScaledShape& placed, std::uint32_t mask,
                                           QueryTriggers triggers, bool firstOnly) {
        btVector3 lo, hi;
        Bounds(placed, lo, hi);
        Candidates found;
        spaceBroadphase.aabbTest(lo, hi, found);
        std::unique_ptr<btConvexShape> shape;  // Bullet's form, made only if a closed form is missing
        const btTransform t = ShapeFrame(placed);
        std::vector<std::uint32_t> hits;
        for (std::uint32_t s : found.slots) {
            const ColliderRec& c = *colliders[s];
            if (!(mask >> c.layer & 1u)) continue;
            if (c.trigger && triggers == QueryTriggers::Ignore) continue;
            if (!TestAabbAgainstAabb2(lo, hi, c.lo, c.hi)) continue;
            ShapeOverlap::Result r = ShapeOverlap::Test(placed, c.world);
            if (r == ShapeOverlap::Result::Apart) continue;
            if (r == ShapeOverlap::Result::Unknown) {
                if (!shape) shape = MakeShape(placed, false);
                if (!ShapesTouch(shape.get(), t, c.spaceShape.get(), c.spaceObject->getWorldTransform()))
                    continue;
            }
            hits.push_back(s);
            if (firstOnly) break;
        }
        std::sort(hits.begin(), hits.end(), [this](std::uint32_t a, std::uint32_t b) {
            return colliders[a]->serial < colliders[b]->serial;
        });
        return hits;
    }

    std::vector<ColliderId> ToIds(const std::vector<std::uint32_t>& slots) const {
        std::vector<ColliderId> ids;
        ids.reserve(slots.size());
        for (std::uint32_t s : slots) ids.push_back(IdOf(s));
        return ids;
    }

    // ---- trigger pairs

    void CollectTouching(std::vector<TriggerTracker::Overlap>& touching) {
        space.computeOverlappingPairs();
        btBroadphasePairArray& pairs = spaceBroadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
            std::uint32_t s0 = std::uint32_t(o0->getUserIndex()), s1 = std::uint32_t(o1->getUserIndex());
            const ColliderRec& a = *colliders[s0];
            const ColliderRec& b = *colliders[s1];
            if (!TriggerEligible(a, b)) continue;
            if (!TestAabbAgainstAabb2(a.lo, a.hi, b.lo, b.hi)) continue;
            if (!PlacedShapesTouch(a.world, a.spaceShape.get(), o0->getWorldTransform(), b.world,
                                   b.spaceShape.get(), o1->getWorldTransform()))
                continue;
            if (a.serial < b.serial)
                touching.push_back({a.serial, b.serial, IdOf(s0), IdOf(s1)});
            else
                touching.push_back({b.serial, a.serial, IdOf(s1), IdOf(s0)});
        }
    }

    void Simulate(float dt) {
        dynamics.stepSimulation(dt, 0, dt);
        for (auto& bp : bodies) {
            BodyRec& b = *bp;
            if (!b.alive || b.type != BodyType::Dynamic || !b.inSolver) continue;
            btTransform object = b.rigid->getWorldTransform() *
                                 btTransform(btQuaternion::getIdentity(), ToBt(-b.centerOfMass));
            Vec3 p = FromBt(object.getOrigin());
            Quat q = glm::normalize(FromBt(object.getRotation()));
            if (NearlySame(p, b.position) && NearlySame(q, b.rotation)) continue;
            b.position = p;
            b.rotation = q;
            CarryColliders(b);
        }
    }

    void UpdateTriggers() {
        std::vector<TriggerTracker::Overlap> touching;
        CollectTouching(touching);
        Deliver(tracker.Update(std::move(touching)));
    }
};

// The mover's view of the world: solid colliders it bumps into are enabled, not triggers, not
// its own, and on a layer its own layer interacts with.
class PhysicsSpace::Impl::MoverWorld final : public MoverCollision {
  public:
    MoverWorld(Impl& impl, const Impl::MoverRec& mover)
        : impl_(impl),
          capsule_(static_cast<const btConvexShape*>(impl.colliders[mover.collider]->spaceShape.get())),
          ownBody_(mover.body),
          mask_(impl.layers.CollisionMask(impl.colliders[mover.collider]->layer)) {}

    bool Blocks(std::uint32_t slot) const {
        const Impl::ColliderRec& c = *impl_.colliders[slot];
        return !c.trigger && c.body != ownBody_ && (mask_ >> c.layer & 1u);
    }

    std::optional<Hit> Sweep(Vec3 from, Vec3 to) const override {
        struct Callback : btCollisionWorld::ConvexResultCallback {
            const MoverWorld* world;
            btVector3 direction;
            btVector3 normal{0, 1, 0};
            btVector3 point{0, 0, 0};
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
                return world->Blocks(std::uint32_t(o->getUserIndex()));
            }
            btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                                     bool normalInWorldSpace) override {
                btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                 : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                       r.m_hitNormalLocal;
                // A surface we move along or away from does not stop us.
                if (n.dot(direction) >= -1e-4f) return m_closestHitFraction;
                m_closestHitFraction = r.m_hitFraction;
                normal = n;
                point = r.m_hitPointLocal;  // world space for convex sweeps
                return r.m_hitFraction;
            }
        } cb;
        cb.world = this;
        cb.direction = ToBt(to - from).normalized();
        impl_.space.convexSweepTest(capsule_, Frame(from, Quat(1, 0, 0, 0)), Frame(to, Quat(1, 0, 0, 0)), cb);
        if (!cb.hasHit()) return std::nullopt;
        btVector3 n = cb.normal.length2() > 1e-12f ? cb.normal.normalized() : btVector3(0, 1, 0);
        return Hit{cb.m_closestHitFraction, FromBt(n), FromBt(cb.point)};
    }

    Vec3 Separation(Vec3 centre) const override {
        btTransform t = Frame(centre, Quat(1, 0, 0, 0));
        btVector3 lo, hi;
        capsule_->getAabb(t, lo, hi);
        Impl::Candidates found;
        impl_.spaceBroadphase.aabbTest(lo, hi, found);
        // The deepest overlap first; the caller repeats until free.
        btVector3 best(0, 0, 0);
        for (std::uint32_t s : found.slots) {
            if (!Blocks(s)) continue;
            const Impl::ColliderRec& c = *impl_.colliders[s];
            btGjkEpaSolver2::sResults r;
            btVector3 guess = t.getOrigin() - c.spaceObject->getWorldTransform().getOrigin();
            if (guess.fuzzyZero()) guess = btVector3(0, 1, 0);
            if (!btGjkEpaSolver2::Penetration(capsule_, t, c.spaceShape.get(),
                                              c.spaceObject->getWorldTransform(), guess, r))
                continue;
            btVector3 push = r.witnesses[1] - r.witnesses[0];
            if (push.length2() > best.length2()) best = push;
        }
        float len = best.length();
        if (len < 1e-6f) return Vec3(0);
        return FromBt(best * ((len + 1e-4f) / len));
    }

  private:
    Impl& impl_;
    const btConvexShape* capsule_;
    std::uint32_t ownBody_;
    std::uint32_t mask_;
};

// ---- public surface

PhysicsSpace::PhysicsSpace() : impl_(std::make_unique<Impl>()) {}
PhysicsSpace::~PhysicsSpace() = default;

void PhysicsSpace::SetGravity(Vec3 gravity) {
    impl_->dynamics.setGravity(ToBt(gravity));
    for (auto& b : impl_->bodies)
        if (b->alive && b->rigid && b->type == BodyType::Dynamic && !b->useGravity)
            b->rigid->setGravity(btVector3(0, 0, 0));
}

Vec3 PhysicsSpace::Gravity() const {
    return FromBt(impl_->dynamics.getGravity());
}

void PhysicsSpace::SetLayers(const PhysicsLayers& layers) {
    Impl& m = *impl_;
    m.layers = layers;
    std::vector<std::uint32_t> live;
    for (std::uint32_t s = 0; s < m.colliders.size(); ++s) {
        if (!m.colliders[s]->alive) continue;
        m.Reinsert(*m.colliders[s]);
        live.push_back(s);
    }
    for (std::uint32_t b = 0; b < m.bodies.size(); ++b)
        if (m.bodies[b]->alive) m.RebuildBody(b);
    m.EndIneligiblePairs(live);
}

const PhysicsLayers& PhysicsSpace::Layers() const {
    return impl_->layers;
}

void PhysicsSpace::SetTriggerListener(TriggerListener listener) {
    impl_->listener = std::move(listener);
}

// ---- colliders

ColliderId PhysicsSpace::CreateCollider(const ColliderDesc& desc) {
    return impl_->CreateCollider(desc, false);
}

void PhysicsSpace::DestroyCollider(ColliderId id) {
    Impl& m = *impl_;
    Impl::ColliderRec* c = m.FindLive(id);
    if (!c) return;
    if (c->moverCapsule) {
        Log::Warning("A character mover's capsule goes with its mover");
        return;
    }
    m.DestroyCollider(id);
}

bool PhysicsSpace::IsAlive(ColliderId id) const {
    return impl_->Find(id) != nullptr;
}

void PhysicsSpace::SetColliderShape(ColliderId id, const ColliderShape& shape) {
    Impl& m = *impl_;
    Impl::ColliderRec* c = m.FindLive(id);
    if (!c || c->moverCapsule || c->shape == shape) return;
    c->shape = shape;
    m.Place(*c);
    if (!c->trigger && c->enabled) m.RebuildBody(c->body);
}

void PhysicsSpace::SetColliderPose(ColliderId id, const ColliderPose& pose) {
    Impl& m = *impl_;
    Impl::ColliderRec* c = m.FindLive(id);
    if (!c || c->moverCapsule) return;
    bool moved = false;
    bool rescaled = c->pose.scale != pose.scale;
    c->pose.scale = pose.scale;
    if (c->body != kNone) {
        const Impl::BodyRec& b = *m.bodies[c->body];
        Quat inv = glm::conjugate(b.rotation);
        Vec3 relPosition = inv * (pose.position - b.position);
        Quat relRotation = glm::normalize(inv * pose.rotation);
        if (!NearlySame(relPosition, c->relPosition) || !NearlySame(relRotation, c->relRotation)) {
            c->relPosition = relPosition;
            c->relRotation = relRotation;
            moved = true;
        }
    } else {
        moved = !(c->pose.position == pose.position && c->pose.rotation == pose.rotation);
        c->pose.position = pose.position;
        c->pose.rotation = pose.rotation;
    }
    if (!moved && !rescaled) return;
    bool resized = m.Place(*c);
    if ((moved || resized) && c->enabled && !c->trigger && m.IsRigid(c->body)) m.RebuildBody(c->body);
}

void PhysicsSpace::SetColliderTrigger(ColliderId id, bool isTrigger) {
    Impl& m = *impl_;
    Impl::ColliderRec* c = m.FindLive(id);
    if (!c || c->trigger == isTrigger || c->moverCapsule) return;
    c->trigger = isTrigger;
    m.ChangeMembership(id.index);
}

void PhysicsSpace::SetColliderEnabled(ColliderId id, bool enabled) {
    Impl& m = *impl_;
    Impl::ColliderRec* c = m.FindLive(id);
    if (!c || c->enabled == enabled) return;
    c->enabled = enabled;
    m.ChangeMembership(id.index);
}

void PhysicsSpace::SetColliderLayer(ColliderId id, int layer) {
    Impl& m = *impl_;
    Impl::ColliderRec* c = m.FindLive(id);
    if (!c) return;
    layer = m.CheckedLayer(layer);
    if (c->layer == layer) return;
    c->layer = layer;
    m.ChangeMembership(id.index);
}

void PhysicsSpace::AttachCollider(ColliderId id, BodyId body) {
    Impl& m = *impl_;
    Impl::ColliderRec* c = m.FindLive(id);
    if (!c || c->moverCapsule) return;
    Impl::BodyRec* b = m.Find(body);
    std::uint32_t target = b ? body.index : kNone;
    std::uint32_t old = c->body;
    if (target == old) return;
    if (old != kNone) {
        auto& list = m.bodies[old]->colliders;
        list.erase(std::remove(list.begin(), list.end(), id.index), list.end());
    }
    c->body = target;
    if (b) {
        m.SetRelative(*c, *b);
        b->colliders.push_back(id.index);
    }
    m.Place(*c);
    m.Reinsert(*c);
    m.RebuildBody(old);
    m.RebuildBody(target);
    m.EndIneligiblePairs(id.index);
}

std::optional<ColliderInfo> PhysicsSpace::Collider(ColliderId id) const {
    const Impl& m = *impl_;
    const Impl::ColliderRec* c = m.Find(id);
    if (!c) return std::nullopt;
    ColliderInfo info;
    info.id = id;
    info.shape = c->shape;
    info.pose = c->pose;
    info.world = c->world;
    info.isTrigger = c->trigger;
    info.enabled = c->enabled;
    info.layer = c->layer;
    info.userData = c->userData;
    info.serial = c->serial;
    if (c->body != kNone) {
        const Impl::BodyRec& b = *m.bodies[c->body];
        info.body = m.BodyIdOf(c->body);
        info.bodyType = b.type;
        info.sleeping =
            b.rigid && b.type == BodyType::Dynamic && b.rigid->getActivationState() == ISLAND_SLEEPING;
    }
    return info;
}

std::uint64_t PhysicsSpace::UserData(ColliderId id) const {
    const Impl::ColliderRec* c = impl_->Find(id);
    return c ? c->userData : 0;
}

void PhysicsSpace::ForEachCollider(const std::function<void(const ColliderInfo&)>& visit) const {
    const Impl& m = *impl_;
    std::vector<std::uint32_t> order;
    for (std::uint32_t s = 0; s < m.colliders.size(); ++s)
        if (m.colliders[s]->alive) order.push_back(s);
    std::sort(order.begin(), order.end(), [&m](std::uint32_t a, std::uint32_t b) {
        return m.colliders[a]->serial < m.colliders[b]->serial;
    });
    for (std::uint32_t s : order)
        if (auto info = Collider(m.IdOf(s))) visit(*info);
}

// ---- bodies

BodyId PhysicsSpace::CreateBody(const BodyDesc& desc) {
    BodyDesc d = desc;
    if (d.type == BodyType::Mover) {
        Log::Warning("Mover bodies come with CreateMover; making a kinematic body");
        d.type = BodyType::Kinematic;
    }
    return impl_->BodyIdOf(impl_->CreateBody(d));
}

void PhysicsSpace::DestroyBody(BodyId id) {
    Impl& m = *impl_;
    Impl::BodyRec* b = m.Find(id);
    if (!b) return;
    if (b->type == BodyType::Mover) {
        Log::Warning("A character mover's body goes with its mover");
        return;
    }
    m.DestroyBody(id.index);
}

bool PhysicsSpace::IsAlive(BodyId id) const {
    return impl_->Find(id) != nullptr;
}

void PhysicsSpace::SetBodyKinematic(BodyId id, bool kinematic) {
    Impl& m = *impl_;
    Impl::BodyRec* b = m.Find(id);
    if (!b || b->type == BodyType::Mover) return;
    BodyType type = kinematic ? BodyType::Kinematic : BodyType::Dynamic;
    if (b->type == type) return;
    b->type = type;
    m.RebuildBody(id.index);
    b->rigid->setLinearVelocity(btVector3(0, 0, 0));
    b->rigid->setAngularVelocity(btVector3(0, 0, 0));
}

void PhysicsSpace::SetBodyMass(BodyId id, float mass) {
    Impl& m = *impl_;
    Impl::BodyRec* b = m.Find(id);
    if (!b || b->type == BodyType::Mover || b->mass == mass) return;
    b->mass = mass;
    m.RebuildBody(id.index);
}

void PhysicsSpace::SetBodyUseGravity(BodyId id, bool useGravity) {
    Impl& m = *impl_;
    Impl::BodyRec* b = m.Find(id);
    if (!b || b->type == BodyType::Mover || b->useGravity == useGravity) return;
    b->useGravity = useGravity;
    m.RebuildBody(id.index);
}

void PhysicsSpace::SetBodyDamping(BodyId id, float drag, float angularDrag) {
    Impl::BodyRec* b = impl_->Find(id);
    if (!b || !b->rigid) return;
    b->drag = drag;
    b->angularDrag = angularDrag;
    b->rigid->setDamping(std::clamp(drag, 0.0f, 1.0f), std::clamp(angularDrag, 0.0f, 1.0f));
}

void PhysicsSpace::SetBodyPose(BodyId id, Vec3 position, Quat rotation) {
    Impl::BodyRec* b = impl_->Find(id);
    if (!b || b->type == BodyType::Mover) return;
    impl_->SetBodyPose(*b, position, rotation);
}

Vec3 PhysicsSpace::BodyPosition(BodyId id) const {
    const Impl::BodyRec* b = impl_->Find(id);
    return b ? b->position : Vec3(0);
}

Quat PhysicsSpace::BodyRotation(BodyId id) const {
    const Impl::BodyRec* b = impl_->Find(id);
    return b ? b->rotation : Quat(1, 0, 0, 0);
}

Vec3 PhysicsSpace::Velocity(BodyId id) const {
    const Impl::BodyRec* b = impl_->Find(id);
    return b && b->rigid ? FromBt(b->rigid->getLinearVelocity()) : Vec3(0);
}

void PhysicsSpace::SetVelocity(BodyId id, Vec3 velocity) {
    Impl::BodyRec* b = impl_->Find(id);
    if (!b || b->type != BodyType::Dynamic) return;
    b->rigid->setLinearVelocity(ToBt(velocity));
    b->rigid->activate(true);
}

Vec3 PhysicsSpace::AngularVelocity(BodyId id) const {
    const Impl::BodyRec* b = impl_->Find(id);
    return b && b->rigid ? FromBt(b->rigid->getAngularVelocity()) : Vec3(0);
}

void PhysicsSpace::SetAngularVelocity(BodyId id, Vec3 angularVelocity) {
    Impl::BodyRec* b = impl_->Find(id);
    if (!b || b->type != BodyType::Dynamic) return;
    b->rigid->setAngularVelocity(ToBt(angularVelocity));
    b->rigid->activate(true);
}

void PhysicsSpace::AddForce(BodyId id, Vec3 force, ForceMode mode) {
    Impl::BodyRec* b = impl_->Find(id);
    if (!b || b->type != BodyType::Dynamic) return;
    btRigidBody& r = *b->rigid;
    r.activate(true);
    float mass = std::max(b->mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force:
            r.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            r.applyCentralForce(ToBt(force * mass));
            break;
        case ForceMode::Impulse:
            r.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            r.setLinearVelocity(r.getLinearVelocity() + ToBt(force));
            break;
    }
}

bool PhysicsSpace::IsSleeping(BodyId id) const {
    const Impl::BodyRec* b = impl_->Find(id);
    return b && b->rigid && b->type == BodyType::Dynamic && b->rigid->getActivationState() == ISLAND_SLEEPING;
}

std::optional<BodyType> PhysicsSpace::TypeOf(BodyId id) const {
    const Impl::BodyRec* b = impl_->Find(id);
    if (!b) return std::nullopt;
    return b->type;
}

// ---- movers

MoverId PhysicsSpace::CreateMover(const MoverDesc& d) {
    Impl& m = *impl_;
    std::uint32_t slot;
    if (!m.freeMovers.empty()) {
        slot = m.freeMovers.back();
        m.freeMovers.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(m.movers.size());
        m.movers.push_back(std::make_unique<Impl::MoverRec>());
    }
    BodyDesc bd;
    bd.type = BodyType::Mover;
    bd.position = d.position;
    std::uint32_t body = m.CreateBody(bd);

    Impl::MoverRec& mover = *m.movers[slot];
    std::uint32_t generation = mover.generation;
    mover = Impl::MoverRec();
    mover.generation = generation;
    mover.alive = true;
    mover.body = body;
    mover.center = d.center;
    mover.radius = d.radius;
    mover.height = d.height;
    mover.settings = {d.stepOffset, d.slopeLimit, d.skinWidth, std::max(d.height * 0.5f, d.radius)};

    ColliderDesc cd;
    cd.shape = ColliderShape::Capsule(d.radius, d.height, 1, d.center);
    cd.pose.position = d.position;
    cd.enabled = d.enabled;
    cd.layer = d.layer;
    cd.body = m.BodyIdOf(body);
    cd.userData = d.userData;
    mover.collider = m.CreateCollider(cd, true).index;
    return {slot, mover.generation};
}

void PhysicsSpace::DestroyMover(MoverId id) {
    Impl& m = *impl_;
    Impl::MoverRec* mover = m.Find(id);
    if (!mover) return;
    std::uint32_t body = mover->body;
    ColliderId capsule = m.IdOf(mover->collider);
    mover->alive = false;
    if (++mover->generation == 0) mover->generation = 1;
    m.freeMovers.push_back(id.index);
    m.DestroyCollider(capsule);
    m.DestroyBody(body);
}

bool PhysicsSpace::IsAlive(MoverId id) const {
    return impl_->Find(id) != nullptr;
}

ColliderId PhysicsSpace::MoverCollider(MoverId id) const {
    const Impl::MoverRec* mover = impl_->Find(id);
    return mover ? impl_->IdOf(mover->collider) : ColliderId{};
}

BodyId PhysicsSpace::MoverBody(MoverId id) const {
    const Impl::MoverRec* mover = impl_->Find(id);
    return mover ? impl_->BodyIdOf(mover->body) : BodyId{};
}

CollisionFlags PhysicsSpace::Move(MoverId id, Vec3 displacement) {
    Impl& m = *impl_;
    Impl::MoverRec* mover = m.Find(id);
    if (!mover || !m.colliders[mover->collider]->enabled) return CollisionNone;
    Impl::BodyRec& body = *m.bodies[mover->body];
    Vec3 centre = body.position + mover->center;
    Impl::MoverWorld world(m, *mover);
    mover->flags = CharacterMover::Move(centre, displacement, mover->settings, world);
    m.SetBodyPose(body, centre - mover->center, body.rotation);
    return mover->flags;
}

void PhysicsSpace::SetMoverPosition(MoverId id, Vec3 position) {
    Impl::MoverRec* mover = impl_->Find(id);
    if (!mover) return;
    Impl::BodyRec& body = *impl_->bodies[mover->body];
    if (body.position == position) return;
    impl_->SetBodyPose(body, position, body.rotation);
}

void PhysicsSpace::SetMoverRotation(MoverId id, Quat rotation) {
    Impl::MoverRec* mover = impl_->Find(id);
    if (!mover) return;
    Impl::BodyRec& body = *impl_->bodies[mover->body];
    if (body.rotation == rotation) return;
    impl_->SetBodyPose(body, body.position, rotation);
}

Vec3 PhysicsSpace::MoverPosition(MoverId id) const {
    const Impl::MoverRec* mover = impl_->Find(id);
    return mover ? impl_->bodies[mover->body]->position : Vec3(0);
}

void PhysicsSpace::SetMoverShape(MoverId id, Vec3 center, float radius, float height) {
    Impl& m = *impl_;
    Impl::MoverRec* mover = m.Find(id);
    if (!mover) return;
    mover->center = center;
    mover->radius = radius;
    mover->height = height;
    mover->settings.halfHeight = std::max(height * 0.5f, radius);
    Impl::ColliderRec& c = *m.colliders[mover->collider];
    c.shape = ColliderShape::Capsule(radius, height, 1, center);
    m.Place(c);
}

void PhysicsSpace::SetMoverStepOffset(MoverId id, float stepOffset) {
    if (Impl::MoverRec* mover = impl_->Find(id)) mover->settings.stepOffset = std::max(0.0f, stepOffset);
}

void PhysicsSpace::SetMoverSlopeLimit(MoverId id, float degrees) {
    if (Impl::MoverRec* mover = impl_->Find(id))
        mover->settings.slopeLimit = std::clamp(degrees, 0.0f, 90.0f);
}

void PhysicsSpace::SetMoverSkinWidth(MoverId id, float skinWidth) {
    if (Impl::MoverRec* mover = impl_->Find(id)) mover->settings.skinWidth = std::max(0.0f, skinWidth);
}

bool PhysicsSpace::IsGrounded(MoverId id) const {
    const Impl::MoverRec* mover = impl_->Find(id);
    return mover && (mover->flags & CollisionBelow);
}

CollisionFlags PhysicsSpace::LastMoveFlags(MoverId id) const {
    const Impl::MoverRec* mover = impl_->Find(id);
    return mover ? mover->flags : CollisionNone;
}

// ---- stepping

void PhysicsSpace::Step(float dt) {
    Simulate(dt);
    UpdateTriggers();
}

void PhysicsSpace::Simulate(float dt) {
    Impl& m = *impl_;
    if (m.stepping) {
        Log::Error("Physics step requested from inside a trigger call; ignored");
        return;
    }
    if (dt > 0) m.Simulate(dt);
}

void PhysicsSpace::UpdateTriggers() {
    Impl& m = *impl_;
    if (m.stepping) {
        Log::Error("Physics step requested from inside a trigger call; ignored");
        return;
    }
    m.stepping = true;
    m.UpdateTriggers();
    m.stepping = false;
}

// ---- queries

namespace {

ScaledShape QueryBox(Vec3 center, Vec3 halfExtents, Quat rotation) {
    ScaledShape s;
    s.type = ShapeType::Box;
    s.center = center;
    s.rotation = glm::normalize(rotation);
    s.halfExtents = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
    return s;
}

ScaledShape QuerySphere(Vec3 center, float radius) {
    ScaledShape s;
    s.type = ShapeType::Sphere;
    s.center = center;
    s.radius = std::max(std::fabs(radius), 1e-4f);
    return s;
}

}  // namespace

bool PhysicsSpace::CheckBox(Vec3 center, Vec3 halfExtents, Quat rotation, std::uint32_t layerMask,
                            QueryTriggers triggers) const {
    return !impl_->Overlapping(QueryBox(center, halfExtents, rotation), layerMask, triggers, true).empty();
}

bool PhysicsSpace::CheckSphere(Vec3 center, float radius, std::uint32_t layerMask,
                               QueryTriggers triggers) const {
    return !impl_->Overlapping(QuerySphere(center, radius), layerMask, triggers, true).empty();
}

std::vector<ColliderId> PhysicsSpace::OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                                    QueryTriggers triggers) const {
    return impl_->ToIds(impl_->Overlapping(QuerySphere(center, radius), layerMask, triggers, false));
}

std::vector<ColliderId> PhysicsSpace::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                                                 std::uint32_t layerMask, QueryTriggers triggers) const {
    return impl_->ToIds(
        impl_->Overlapping(QueryBox(center, halfExtents, rotation), layerMask, triggers, false));
}

std::optional<RayHit> PhysicsSpace::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggers triggers) const {
    float len = glm::length(direction);
    if (!(len > 1e-9f) || !(maxDistance > 0)) return std::nullopt;
    maxDistance = std::min(maxDistance, 1e6f);
    Vec3 dir = direction / len;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        const Impl* impl;
        std::uint32_t mask;
        QueryTriggers triggers;
        Callback(const btVector3& f, const btVector3& t) : ClosestRayResultCallback(f, t) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            const Impl::ColliderRec& c = *impl->colliders[std::uint32_t(o->getUserIndex())];
            return (mask >> c.layer & 1u) && !(c.trigger && triggers == QueryTriggers::Ignore);
        }
    } cb(from, to);
    cb.impl = impl_.get();
    cb.mask = layerMask;
    cb.triggers = triggers;
    impl_->space.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    RayHit hit;
    hit.collider = impl_->IdOf(std::uint32_t(cb.m_collisionObject->getUserIndex()));
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = cb.m_hitNormalWorld.length2() > 0 ? FromBt(cb.m_hitNormalWorld.normalized()) : Vec3(0);
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return hit;
}

std::size_t PhysicsSpace::TriggerPairCount() const {
    return impl_->tracker.PairCount();
}
std::size_t PhysicsSpace::ColliderCount() const {
    return impl_->liveColliders;
}

}  // namespace ember

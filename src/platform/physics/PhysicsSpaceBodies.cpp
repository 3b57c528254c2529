/*
 * Keeps Bullet's rigid bodies in step with the body records and copies the results back. A change
 * of mass, gravity, type or colliders goes through RebuildBody, which takes the body out of the
 * solver, sets it up again and then joins or parks it. JoinSolver and LeaveSolver count the layers
 * that dynamic bodies occupy; when that set changes, parkingSettled is cleared and the next
 * Simulate sorts the kinematic bodies again. A parked body is outside the solver, so its velocity
 * is worked out from the moves SetBodyPose records.
 */
#include "platform/physics/bullet/PhysicsSpaceImpl.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "platform/log/Log.h"
#include "platform/physics/NearlySame.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/BulletShapes.h"

// Rigid bodies: one Bullet rigid body per dynamic or kinematic body, a compound of its solid
// colliders, rebuilt whenever what it is made of changes; which kinematic bodies the solver can
// do without; and the solver step that moves them.

namespace ember {

// Expects a body outside the solver with its group, mask and user index already set. dynamicSlots
// is kept sorted here so that Simulate can walk it in slot order.
void PhysicsSpace::Impl::JoinSolver(BodyRec& b) {
    dynamics.addRigidBody(b.rigid.get(), int(b.group), int(b.mask));
    b.inSolver = true;
    if (b.type == BodyType::Dynamic) {
        const auto slot = std::uint32_t(b.rigid->getUserIndex());
        dynamicSlots.insert(std::lower_bound(dynamicSlots.begin(), dynamicSlots.end(), slot), slot);
    }
    // Remembered as counted: SetBodyKinematic changes the type before the body leaves, and
    // LeaveSolver must take off just what was added here.
    b.countedGroups = b.type == BodyType::Dynamic ? b.group : 0;
    // Each pass handles the lowest set bit and then clears it: groups 0b1010 count layer 1, then
    // layer 3. Only a layer going from no dynamic body to one changes dynamicGroups and makes the
    // parking stale.
    for (std::uint32_t bits = b.countedGroups; bits; bits &= bits - 1)
        if (dynamicLayers[std::countr_zero(bits)]++ == 0) {
            dynamicGroups |= bits & -bits;
            parkingSettled = false;
        }
}

// Undoes JoinSolver while the rigid body still exists, since the slot is read from it. A layer
// drops out of dynamicGroups with its last dynamic body, which may let kinematic bodies park.
void PhysicsSpace::Impl::LeaveSolver(BodyRec& b) {
    dynamics.removeRigidBody(b.rigid.get());
    b.inSolver = false;
    // Looked up rather than told by its type, which a change of type sets before the body leaves.
    const auto slot = std::uint32_t(b.rigid->getUserIndex());
    const auto listed = std::lower_bound(dynamicSlots.begin(), dynamicSlots.end(), slot);
    if (listed != dynamicSlots.end() && *listed == slot) dynamicSlots.erase(listed);
    for (std::uint32_t bits = b.countedGroups; bits; bits &= bits - 1)
        if (--dynamicLayers[std::countr_zero(bits)] == 0) {
            dynamicGroups &= ~(bits & -bits);
            parkingSettled = false;
        }
    b.countedGroups = 0;
}

// Both directions must agree, as in Bullet's own group and mask filter. Different dynamic bodies
// may satisfy the two tests, so a true can keep a body in the solver without need.
bool PhysicsSpace::Impl::MeetsDynamic(const BodyRec& b) const {
    if (!(b.mask & dynamicGroups)) return false;
    std::uint32_t met = 0;  // layers the dynamic bodies meet
    for (std::uint32_t bits = dynamicGroups; bits; bits &= bits - 1)
        met |= layers.CollisionMask(std::countr_zero(bits));
    return (b.group & met) != 0;
}

// The rigid body was not kept up to date while parked, so its pose comes from the motion state.
// After a move from x = 1 to x = 1.1 since the last step, the solver starts from 1 and derives
// that move's velocity; without a move both transforms match and the velocity is zero.
void PhysicsSpace::Impl::Unpark(BodyRec& b) {
    btRigidBody& rigid = *b.rigid;
    rigid.setWorldTransform(b.motion->target);
    // The step it starts with derives its velocity from where it stood at the last step.
    rigid.setInterpolationWorldTransform(b.movedAfterStep == steps ? b.stepStart : b.motion->target);
    b.parked = false;
    JoinSolver(b);
}

void PhysicsSpace::Impl::SettleParking() {
    if (parkingSettled) return;
    // Can be set before the loop: only kinematic bodies join or leave below, and they count no
    // groups, so nothing there clears it again.
    parkingSettled = true;
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        if (!b.alive || b.type != BodyType::Kinematic) continue;
        const bool meets = MeetsDynamic(b);
        if (meets && b.parked) {
            Unpark(b);
        } else if (!meets && b.inSolver) {
            // Read while the body is still unparked, so this is the velocity Bullet derived. With
            // lastOver at 0, KinematicVelocity hands it back unchanged until the next step.
            KinematicVelocity(b, b.lastLinear, b.lastAngular);
            b.lastOver = 0;
            if (b.movedAfterStep != steps) {  // still where it stood at the last step
                b.movedAfterStep = steps;
                b.stepStart = b.motion->target;
            }
            LeaveSolver(b);
            b.parked = true;
        }
    }
}

// Gives the velocity of the last step, not of moves made since. Say a parked body moves 0.1 m from
// A to B while steps is 5: after a Simulate of 0.02 s steps is 6, and A to B over lastDt gives 5
// m/s. If it moves again before the next step, movedAfterStep becomes 6 and the same answer comes
// from lastFrom, stepStart and lastOver.
void PhysicsSpace::Impl::KinematicVelocity(const BodyRec& b, btVector3& linear, btVector3& angular) const {
    if (!b.parked) {
        linear = b.rigid->getLinearVelocity();
        angular = b.rigid->getAngularVelocity();
    } else if (b.movedAfterStep == steps) {  // moved since the last step: that step's velocity
        if (b.lastOver > 0) {
            btTransformUtil::calculateVelocity(b.lastFrom, b.stepStart, b.lastOver, linear, angular);
        } else {
            linear = b.lastLinear;
            angular = b.lastAngular;
        }
    } else if (b.movedAfterStep + 1 == steps && lastDt > 0) {  // moved before the last step
        btTransformUtil::calculateVelocity(b.stepStart, b.motion->target, lastDt, linear, angular);
    } else {
        // It did not move for the last step, or that step had no duration to divide by.
        linear = angular = btVector3(0, 0, 0);
    }
}

// Must run before SetBodyPose overwrites movedAfterStep and stepStart. It saves where the last
// step's move began; the stepStart written right after is where that move ended.
void PhysicsSpace::Impl::HoldParkedVelocity(BodyRec& b) const {
    if (b.movedAfterStep + 1 == steps && lastDt > 0) {  // what KinematicVelocity works out from these
        b.lastFrom = b.stepStart;
        b.lastOver = lastDt;
    } else {
        b.lastLinear = b.lastAngular = btVector3(0, 0, 0);
        b.lastOver = 0;
    }
}

// The btRigidBody itself stays and is set up again. A dynamic body keeps its velocities but is
// woken; a kinematic one starts at rest. Callers pass a free collider's kNone too, so IsRigid has
// to be asked before bodies is indexed.
void PhysicsSpace::Impl::RebuildBody(std::uint32_t slot) {
    if (!IsRigid(slot)) return;
    BodyRec& b = *bodies[slot];
    if (!b.alive) return;
    // Bullet takes the filter when a body is added, so the body has to leave and join again.
    // Leaving also removes its own layers from the counts before MeetsDynamic is asked below, so a
    // body just turned kinematic is not weighed against itself.
    if (b.inSolver) LeaveSolver(b);
    b.parked = false;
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
        // The floor keeps the total above zero as soon as there is one solid. Volumes of 1 at x =
        // 0 and 3 at x = 4 put the centre at 12 / 4 = 3.
        float v = std::max(c->world.Volume(), 1e-9f);
        com += (inv * (c->world.center - b.position)) * v;
        volume += v;
        smallest = std::min(smallest, BulletShapes::SmallestSize(c->world));
        // A body has a single filter, so it takes the union over its colliders: layers 0 and 3
        // give group 0b1001.
        group |= 1u << c->layer;
        mask |= layers.CollisionMask(c->layer);
    }
    b.centerOfMass = volume > 0 ? com / volume : Vec3(0);
    b.group = group;
    b.mask = mask;

    // Needs the centerOfMass set above, because Bullet's origin for a body is its centre of mass;
    // the children are placed relative to it.
    btTransform frame = BodyFrame(b);
    btTransform toBody = frame.inverse();
    auto compound = std::make_unique<btCompoundShape>(false, int(solids.size()));
    for (ColliderRec* c : solids)
        compound->addChildShape(toBody * ShapeFrame(c->world), c->solverShape.get());
    btRigidBody& rigid = *b.rigid;
    // Handed over before the assignment below frees the old compound, which the body would
    // otherwise still point at.
    rigid.setCollisionShape(compound.get());
    b.compound = std::move(compound);

    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.type == BodyType::Dynamic) {
        // Bullet treats zero mass as immovable, hence the floor. The first inertia value serves a
        // body without solids, which has no shape to compute one from.
        float mass = std::max(b.mass, 1e-4f);
        btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
        if (!solids.empty()) b.compound->calculateLocalInertia(mass, inertia);
        rigid.setMassProps(mass, inertia);
        rigid.setCollisionFlags(flags);
        // Forced, because an ordinary state change does not get a body out of the
        // DISABLE_DEACTIVATION it had while kinematic.
        rigid.forceActivationState(ACTIVE_TAG);
        rigid.setDeactivationTime(0);
        // The small boxes and steaks of this game tumble too briefly for the gyroscopic term to
        // show, and it is the dearest part of integrating a free body.
        rigid.setFlags(rigid.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        if (!solids.empty()) {
            // With a smallest size of 0.2, a step that moves the body more than 0.1 is swept with
            // a sphere of radius 0.16.
            rigid.setCcdMotionThreshold(0.5f * smallest);
            rigid.setCcdSweptSphereRadius(0.8f * smallest);
        }
    } else {
        rigid.setMassProps(0, btVector3(0, 0, 0));
        // Comes after setMassProps, which marks a body of zero mass as static; the flags prepared
        // above replace that mark.
        rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.forceActivationState(DISABLE_DEACTIVATION);
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
    }
    rigid.updateInertiaTensor();
    rigid.setDamping(std::clamp(b.drag, 0.0f, 1.0f), std::clamp(b.angularDrag, 0.0f, 1.0f));
    rigid.setFriction(b.friction);
    rigid.setRestitution(b.restitution);
    // 0.1 m/s and 0.8 rad/s: about the energy at rest other engines put bodies to sleep at, for
    // boxes of this game's size (a turn threshold as low as the speed one kept rocking piles up).
    rigid.setSleepingThresholds(0.1f, 0.8f);
    // Decided before JoinSolver, since the world hands its gravity to a body being added unless
    // this flag is set.
    if (b.useGravity)
        rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid.setWorldTransform(frame);
    rigid.setInterpolationWorldTransform(frame);
    // Set before setMotionState, which reads the pose from the motion state at once.
    b.motion->target = frame;
    // Only a kinematic body is driven through its motion state. A dynamic one is read back from
    // the body itself (Simulate), so Bullet need not work out and hand over its pose each step.
    rigid.setMotionState(b.type == BodyType::Kinematic ? b.motion.get() : nullptr);
    b.movedAfterStep = steps;  // as the solver would, it starts from here at rest
    b.stepStart = frame;
    b.lastLinear = b.lastAngular = btVector3(0, 0, 0);
    b.lastOver = 0;
    if (b.type == BodyType::Kinematic && !MeetsDynamic(b)) {
        b.parked = true;
    } else {
        JoinSolver(b);
        // The flag does not take back gravity received at an earlier joining, so it is cleared
        // here.
        if (!b.useGravity) rigid.setGravity(btVector3(0, 0, 0));
    }
}

std::uint32_t PhysicsSpace::Impl::CreateBody(const BodyDesc& d) {
    std::uint32_t slot;
    if (!freeBodies.empty()) {
        slot = freeBodies.back();
        freeBodies.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(bodies.size());
        bodies.push_back(std::make_unique<BodyRec>());
    }
    BodyRec& b = *bodies[slot];
    // The generation survives the reset, so ids of the slot's previous body stay dead.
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
        // Needed before RebuildBody, as JoinSolver reads the slot back from here.
        b.rigid->setUserIndex(int(slot));
        RebuildBody(slot);
    }
    return slot;
}

// The colliders outlive the body: each keeps its last pose and goes back into the worlds by
// itself.
void PhysicsSpace::Impl::DestroyBody(std::uint32_t slot) {
    BodyRec& b = *bodies[slot];
    if (b.inSolver) LeaveSolver(b);
    b.parked = false;
    b.alive = false;
    std::vector<std::uint32_t> released = std::move(b.colliders);
    b.colliders.clear();
    for (std::uint32_t s : released) {
        ColliderRec& c = *colliders[s];
        c.body = kNone;
        Place(c);
        Reinsert(c);
    }
    // The rigid body goes first, since it points at the compound and the motion state.
    b.rigid.reset();
    b.compound.reset();
    b.motion.reset();
    if (++b.generation == 0) b.generation = 1;
    freeBodies.push_back(slot);
    EndIneligiblePairs(released);
}

// A kinematic body only gets a new target here, which the solver picks up at the next step. A
// dynamic one is put there at once, keeps its velocity and is woken. A mover's body has no rigid
// body and just carries its colliders.
void PhysicsSpace::Impl::SetBodyPose(BodyRec& b, Vec3 position, Quat rotation) {
    if (b.position == position && b.rotation == rotation) return;  // keeps resting bodies asleep
    b.position = position;
    b.rotation = glm::normalize(rotation);
    if (b.rigid) {
        btTransform frame = BodyFrame(b);
        if (b.type == BodyType::Kinematic && b.movedAfterStep != steps) {
            // The first move since the last step: what a parked body needs to move on as the
            // solver would have moved it (one in the solver keeps the velocity Bullet derived).
            if (b.parked) HoldParkedVelocity(b);
            b.movedAfterStep = steps;
            // Only the first move between two steps sets the start: going from 1 to 2 to 3 leaves
            // it at 1.
            b.stepStart = b.motion->target;
        }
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

void PhysicsSpace::Impl::Simulate(float dt) {
    SettleParking();
    // With no substeps allowed, Bullet takes one step of exactly dt instead of dividing or saving
    // up time.
    dynamics.stepSimulation(dt, 0, dt);
    // Ages the recorded moves: a movedAfterStep equal to steps is now one behind, which
    // KinematicVelocity reads as moved for the last step.
    ++steps;
    lastDt = dt;
    // In slot order, as the colliders have always been carried. A sleeping body was not moved:
    // Bullet puts an island to sleep before it integrates, and anything that moves one wakes it.
    for (std::uint32_t slot : dynamicSlots) {
        BodyRec& b = *bodies[slot];
        if (!b.rigid->isActive()) continue;
        // Takes the centre of mass offset off again: a centre at (0, 1, 0) and an unrotated Bullet
        // pose at height 3 put the body at height 2.
        btTransform object =
            b.rigid->getWorldTransform() * btTransform(btQuaternion::getIdentity(), ToBt(-b.centerOfMass));
        Vec3 p = FromBt(object.getOrigin());
        Quat q = glm::normalize(FromBt(object.getRotation()));
        // A skipped pose is not stored, so slow creep adds up against the old one until it is
        // enough to carry the colliders.
        if (NearlySame(p, b.position) && NearlySame(q, b.rotation)) continue;
        b.position = p;
        b.rotation = q;
        CarryColliders(b);
    }
}

// ---- public surface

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
    // A rebuild keeps the velocity of a dynamic body, so one that turns dynamic is brought to rest
    // here.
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

// Damping can change on a body already in the solver, so no rebuild is needed. The unclamped
// values are recorded, and RebuildBody clamps them again.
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
    if (!b || !b->rigid) return Vec3(0);
    // Bullet does not step a parked body, so kinematic velocities go through KinematicVelocity.
    if (b->type != BodyType::Kinematic) return FromBt(b->rigid->getLinearVelocity());
    btVector3 linear, angular;
    impl_->KinematicVelocity(*b, linear, angular);
    return FromBt(linear);
}

void PhysicsSpace::SetVelocity(BodyId id, Vec3 velocity) {
    Impl::BodyRec* b = impl_->Find(id);
    if (!b || b->type != BodyType::Dynamic) return;
    b->rigid->setLinearVelocity(ToBt(velocity));
    b->rigid->activate(true);
}

Vec3 PhysicsSpace::AngularVelocity(BodyId id) const {
    const Impl::BodyRec* b = impl_->Find(id);
    if (!b || !b->rigid) return Vec3(0);
    if (b->type != BodyType::Kinematic) return FromBt(b->rigid->getAngularVelocity());
    btVector3 linear, angular;
    impl_->KinematicVelocity(*b, linear, angular);
    return FromBt(angular);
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
    // The same floor as in RebuildBody, so that Acceleration comes out as asked: 3 on a mass of 2
    // applies a force of 6. An Impulse of 6 on that mass changes the velocity by 3 at once, while
    // Force and Acceleration act over the next step.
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

}  // namespace ember

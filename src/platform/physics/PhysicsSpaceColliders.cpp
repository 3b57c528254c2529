/*
 * Keeps each collider's record and its two Bullet objects in agreement. The space object is in the
 * collision world while the collider is enabled; the solver object is for solids that stand alone
 * or on a mover, since those on a rigid body reach the solver through its compound. Place derives
 * the shapes and poses, Reinsert redoes the membership and RebuildBody refreshes the compound, in
 * that order, because the later steps use what Place worked out. EndIneligiblePairs comes after
 * them, once the new state is in force.
 */
#include "platform/physics/bullet/PhysicsSpaceImpl.h"

#include <algorithm>
#include <string>

#include "platform/log/Log.h"
#include "platform/physics/NearlySame.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/BulletShapes.h"

// Colliders: their records, where they stand (alone or carried by a body) and which of the two
// Bullet worlds they belong in.

namespace ember {

// The inverse of what Place computes; the conjugate inverts only a unit quaternion, hence the
// normalizing. With an unrotated body at x = 1 and the collider at x = 3 the offset is 2, and once
// the body is at x = 5 Place puts the collider at 7.
void PhysicsSpace::Impl::SetRelative(ColliderRec& c, const BodyRec& b) {
    Quat inv = glm::conjugate(glm::normalize(b.rotation));
    c.relPosition = inv * (c.pose.position - b.position);
    c.relRotation = glm::normalize(inv * c.pose.rotation);
}

// Returns true when the Bullet shapes were replaced. A body's compound refers to solverShape by
// raw pointer, so a caller that may change the size of a solid must then rebuild its body.
bool PhysicsSpace::Impl::Place(ColliderRec& c) {
    if (c.body != kNone) {
        const BodyRec& b = *bodies[c.body];
        // A mover's capsule stays upright whatever the body's rotation.
        if (c.moverCapsule) {
            c.pose.position = b.position;
            c.pose.rotation = Quat(1, 0, 0, 0);
        } else {
            c.pose.position = b.position + b.rotation * c.relPosition;
            c.pose.rotation = glm::normalize(b.rotation * c.relRotation);
        }
    }
    c.world = ScaledShape::From(c.shape, c.pose);
    bool resized = !c.spaceShape || !BulletShapes::SameDimensions(c.world, c.built);
    if (resized) {
        bool wasInSolver = c.inSolver;
        if (wasInSolver) {
            // Taken out for the swap, so that pairs and contacts cached for the old shape go with
            // it.
            dynamics.removeCollisionObject(c.solverObject.get());
            c.inSolver = false;
        }
        auto spaceShape = shapes.Get(c.world, false);
        auto solverShape = shapes.Get(c.world, true);
        // The objects get the new shapes before the record lets go of the old ones, so neither
        // points at a freed shape.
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
    // Indexed by slot, which the user index holds, and refreshed even while the collider is in
    // neither world.
    SpaceBounds& bounds = spaceBounds[std::uint32_t(c.spaceObject->getUserIndex())];
    c.spaceShape->getAabb(t, bounds.lo, bounds.hi);
    if (c.inSpace) {
        // What the collision world's own update would hand the broadphase, without working the
        // bounds out a second time.
        const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
        const bool flying =
            c.body != kNone && bodies[c.body]->type == BodyType::Dynamic &&
            bodies[c.body]->rigid->getLinearVelocity().length2() > kFlyingSpeed * kFlyingSpeed;
        // The prediction is one setting for the whole broadphase, so it is chosen anew before each
        // setAabb here. It stretches the stored box along the move, so that a fast collider does
        // not outgrow it at every step.
        spaceBroadphase.m_prediction = flying ? kFlyingPrediction : kWalkingPrediction;
        spaceBroadphase.setAabb(c.spaceObject->getBroadphaseHandle(), bounds.lo - reach, bounds.hi + reach,
                                &spaceDispatcher);
    }
    if (c.inSolver) {
        c.solverObject->setWorldTransform(t);
        dynamics.updateSingleAabb(c.solverObject.get());
    }
    return resized;
}

// Expects solverObject to have its shape and pose and to be outside the dynamics world. The layer
// becomes one group bit: layer 3 gives 8.
void PhysicsSpace::Impl::AddStandalone(ColliderRec& c) {
    bool moving = c.body != kNone;  // on a mover: an obstacle that moves
    c.solverObject->setCollisionFlags(moving ? btCollisionObject::CF_KINEMATIC_OBJECT
                                             : btCollisionObject::CF_STATIC_OBJECT);
    if (moving) c.solverObject->setActivationState(DISABLE_DEACTIVATION);
    c.solverObject->setFriction(0.6f);
    dynamics.addCollisionObject(c.solverObject.get(), int(1u << c.layer), int(layers.CollisionMask(c.layer)));
    c.inSolver = true;
}

// Bullet takes group and mask only on adding, so the collider leaves both worlds and joins again
// with current values. For a disabled or dying one, leaving is all that happens.
void PhysicsSpace::Impl::Reinsert(ColliderRec& c) {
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
    // What the proxy says of the collider is only read by the trigger filter, and every change
    // of it (trigger flag, body, layer, the layers' matrix) comes through here.
    space.addCollisionObject(c.spaceObject.get(), ProxyGroup(c), ProxyMask(c));
    c.inSpace = true;
    if (StandaloneSolid(c)) {
        c.solverObject->setWorldTransform(ShapeFrame(c.world));
        AddStandalone(c);
    }
}

std::uint32_t PhysicsSpace::Impl::AllocCollider() {
    std::uint32_t slot;
    if (!freeColliders.empty()) {
        slot = freeColliders.back();
        freeColliders.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(colliders.size());
        colliders.push_back(std::make_unique<ColliderRec>());
        // Grows together with colliders, so that one slot number indexes both.
        spaceBounds.emplace_back();
    }
    return slot;
}

ColliderId PhysicsSpace::Impl::CreateCollider(const ColliderDesc& d, bool moverCapsule) {
    std::uint32_t slot = AllocCollider();
    ColliderRec& c = *colliders[slot];
    std::uint32_t generation = c.generation;
    c = ColliderRec();
    // Carried over the reset, so ids of the slot's previous collider do not match the new one.
    c.generation = generation;
    c.alive = true;
    // Slots are reused but serials are not, so this keeps the order of creation.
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
    // Place looks up the bounds through this index, so it has to be set first.
    c.spaceObject->setUserIndex(int(slot));
    c.solverObject->setUserIndex(int(slot));
    ++liveColliders;
    if (BodyRec* b = Find(d.body)) {
        c.body = d.body.index;
        // Works from the world pose in the description, so attaching does not shift the collider.
        SetRelative(c, *b);
        b->colliders.push_back(slot);
    }
    Place(c);
    Reinsert(c);
    // After Place, since the compound needs the solver shape and world pose made there. Triggers
    // and disabled colliders are not part of a compound.
    if (!c.trigger && c.enabled) RebuildBody(c.body);
    return IdOf(slot);
}

void PhysicsSpace::Impl::DestroyCollider(ColliderId id) {
    ColliderRec* c = FindLive(id);
    if (!c) return;
    std::uint32_t slot = id.index;
    // Makes Reinsert stop after the removals and keeps RebuildBody from picking the collider up.
    c->dying = true;
    Reinsert(*c);  // leaves both worlds
    std::uint32_t body = c->body;
    if (body != kNone) {
        auto& list = bodies[body]->colliders;
        list.erase(std::remove(list.begin(), list.end(), slot), list.end());
        // The compound must drop its pointer to the solver shape before that shape is released
        // below.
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
    // Makes ids handed out for this slot stale; 0 is skipped when the counter wraps.
    if (++c->generation == 0) c->generation = 1;
    freeColliders.push_back(slot);
    --liveColliders;
}

// The result is used as a shift count and to look up the layer's mask, so it must be in range: -1
// or 40 becomes 0, with a warning.
int PhysicsSpace::Impl::CheckedLayer(int layer) const {
    if (layer >= 0 && layer < PhysicsLayers::kCount) return layer;
    Log::Warning("Physics layer " + std::to_string(layer) + " is outside 0..31; using 0");
    return 0;
}

// For changes of trigger flag, enabled state or layer, which the caller has already written to the
// record. Nothing moves, so Place is not needed.
void PhysicsSpace::Impl::ChangeMembership(std::uint32_t slot) {
    ColliderRec& c = *colliders[slot];
    Reinsert(c);
    RebuildBody(c.body);
    EndIneligiblePairs(slot);
}

void PhysicsSpace::Impl::CarryColliders(BodyRec& b) {
    // Only the body's pose has changed here, so Place's answer is not used and no rebuild follows.
    for (std::uint32_t s : b.colliders) Place(*colliders[s]);
}

// ---- public surface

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
    // A disabled collider needs no rebuild now; enabling it later goes through ChangeMembership,
    // which does one.
    if (!c->trigger && c->enabled) m.RebuildBody(c->body);
}

void PhysicsSpace::SetColliderPose(ColliderId id, const ColliderPose& pose) {
    Impl& m = *impl_;
    Impl::ColliderRec* c = m.FindLive(id);
    if (!c || c->moverCapsule) return;
    bool moved = false;
    bool rescaled = c->pose.scale != pose.scale;
    c->pose.scale = pose.scale;
    if (c->body != Impl::kNone) {
        const Impl::BodyRec& b = *m.bodies[c->body];
        Quat inv = glm::conjugate(b.rotation);
        // Compared relative to the body, with a tolerance, so that handing back a carried pose is
        // not taken for a move. With the body at x = 5 and an offset of 2, a pose at x = 7 changes
        // nothing and spares a rebuild, which would wake a dynamic body.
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
    // A free collider is done after Place. On a rigid body, a new scale that leaves the built
    // dimensions the same needs no rebuild either.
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
    // A mover's capsule is allowed here and in SetColliderLayer, unlike in the shape, pose and
    // trigger setters.
    if (!c || c->enabled == enabled) return;
    c->enabled = enabled;
    m.ChangeMembership(id.index);
}

void PhysicsSpace::SetColliderLayer(ColliderId id, int layer) {
    Impl& m = *impl_;
    Impl::ColliderRec* c = m.FindLive(id);
    if (!c) return;
    // Checked before comparing, so an invalid layer given to a collider on layer 0 warns but
    // changes nothing.
    layer = m.CheckedLayer(layer);
    if (c->layer == layer) return;
    c->layer = layer;
    m.ChangeMembership(id.index);
}

// A body id that finds nothing detaches the collider. Its world pose stays the same either way,
// since the offset is taken from where it stands.
void PhysicsSpace::AttachCollider(ColliderId id, BodyId body) {
    Impl& m = *impl_;
    Impl::ColliderRec* c = m.FindLive(id);
    if (!c || c->moverCapsule) return;
    Impl::BodyRec* b = m.Find(body);
    std::uint32_t target = b ? body.index : Impl::kNone;
    std::uint32_t old = c->body;
    if (target == old) return;
    if (old != Impl::kNone) {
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
    // Both compounds change: the old body loses the shape and the new one gains it. Either may be
    // kNone, which RebuildBody turns away.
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
    if (c->body != Impl::kNone) {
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
    // A stale id gives 0, the same as a collider whose user data is 0.
    return c ? c->userData : 0;
}

void PhysicsSpace::ForEachCollider(const std::function<void(const ColliderInfo&)>& visit) const {
    const Impl& m = *impl_;
    std::vector<std::uint32_t> order;
    for (std::uint32_t s = 0; s < m.colliders.size(); ++s)
        if (m.colliders[s]->alive) order.push_back(s);
    // Slot order is not creation order: if A and B take slots 0 and 1, A is destroyed and C reuses
    // slot 0, the visit goes B, then C.
    std::sort(order.begin(), order.end(), [&m](std::uint32_t a, std::uint32_t b) {
        return m.colliders[a]->serial < m.colliders[b]->serial;
    });
    for (std::uint32_t s : order)
        if (auto info = Collider(m.IdOf(s))) visit(*info);
}

std::size_t PhysicsSpace::ColliderCount() const {
    return impl_->liveColliders;
}

}  // namespace ember

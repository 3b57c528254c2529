/*
 * Creates, moves and retires movers kept in reusable slots, where each record ties a body, a
 * capsule collider and the sweep settings together. Callers hold an index and generation, and the
 * calls that take an id look it up with Find first, so a dead id does nothing or yields an empty
 * answer. The body's position is the mover's position: Move and the pose setters change it through
 * SetBodyPose. Move also stores its collision flags in the record, where IsGrounded and
 * LastMoveFlags read them later.
 */
#include "platform/physics/bullet/PhysicsSpaceImpl.h"

#include <algorithm>

#include "platform/physics/CharacterMover.h"
#include "platform/physics/bullet/MoverWorld.h"

// Character movers: a mover body carrying its capsule collider, moved by CharacterMover through
// the collider space.

namespace ember {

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
    // The generation outlives the reset below. A reused slot would otherwise fall back to the
    // default generation, and an id from an earlier mover could match again.
    std::uint32_t generation = mover.generation;
    mover = Impl::MoverRec();
    mover.generation = generation;
    mover.alive = true;
    mover.body = body;
    mover.center = d.center;
    mover.radius = d.radius;
    mover.height = d.height;
    // The half height is at least the radius, as a capsule shorter than its diameter is a sphere:
    // height 2 and radius 0.5 give 1, height 0.6 and radius 0.5 give 0.5. The other values go in
    // unclamped, unlike in the setters below.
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
    // The record is retired before its collider and body go, so code run by the destroy calls
    // finds the id dead. The slot is already free by then and may be reused, which is why only the
    // local copies are used afterwards.
    mover->alive = false;
    // A wrap to 0 goes on to 1.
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
    // A disabled capsule does not move, and the flags of the last real move stay as they were.
    if (!mover || !m.colliders[mover->collider]->enabled) return CollisionNone;
    Impl::BodyRec& body = *m.bodies[mover->body];
    // The sweep works on the capsule's centre, the body on its own origin. With an offset of (0,
    // 1, 0) and the body at the origin, a centre that ends at (2, 1, 0) puts the body at (2, 0,
    // 0).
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
    // A dead id gives the origin, which a live mover can also be at; IsAlive tells them apart.
    return mover ? impl_->bodies[mover->body]->position : Vec3(0);
}

void PhysicsSpace::SetMoverShape(MoverId id, Vec3 center, float radius, float height) {
    Impl& m = *impl_;
    Impl::MoverRec* mover = m.Find(id);
    if (!mover || (mover->center == center && mover->radius == radius && mover->height == height)) return;
    mover->center = center;
    mover->radius = radius;
    mover->height = height;
    // Must follow the same rule as in CreateMover. The dimensions are held both here and in the
    // collider's shape, so the two change together.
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
    // This tells of the last Move, not of the present place: SetMoverPosition leaves the flags
    // alone.
    return mover && (mover->flags & CollisionBelow);
}

CollisionFlags PhysicsSpace::LastMoveFlags(MoverId id) const {
    const Impl::MoverRec* mover = impl_->Find(id);
    return mover ? mover->flags : CollisionNone;
}

}  // namespace ember

/*
 * Answers static overlap, ray and gravity calls by forwarding them to the physics space of the
 * current world. Each query looks that world up afresh, so no state is kept between calls. The
 * space answers with collider ids, which are turned into Collider pointers before they reach the
 * caller. With no physics world, a query reports no hit or an empty list.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

namespace ember {

namespace {

// Queries need no physics world of their own: without one there is nothing to hit.
PhysicsWorld* Current() {
    World* world = World::CurrentOrNull();
    return world ? world->FindSystem<PhysicsWorld>() : nullptr;
}

// Keeps the order of the ids but drops those with no collider component, so the result can be
// shorter than the list passed in.
std::vector<Collider*> ToColliders(const PhysicsWorld& physics, const std::vector<ColliderId>& ids) {
    std::vector<Collider*> out;
    out.reserve(ids.size());
    for (ColliderId id : ids)
        if (Collider* c = physics.ColliderOf(id)) out.push_back(c);
    return out;
}

}  // namespace

bool Physics::CheckBox(Vec3 center, Vec3 halfExtents, Quat orientation, std::uint32_t mask, QueryTriggers t) {
    PhysicsWorld* p = Current();
    return p && p->space().CheckBox(center, halfExtents, orientation, mask, t);
}

bool Physics::CheckSphere(Vec3 position, float radius, std::uint32_t mask, QueryTriggers t) {
    PhysicsWorld* p = Current();
    return p && p->space().CheckSphere(position, radius, mask, t);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 position, float radius, std::uint32_t mask,
                                              QueryTriggers t) {
    PhysicsWorld* p = Current();
    if (!p) return {};
    return ToColliders(*p, p->space().OverlapSphere(position, radius, mask, t));
}

std::vector<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation,
                                           std::uint32_t mask, QueryTriggers t) {
    PhysicsWorld* p = Current();
    if (!p) return {};
    return ToColliders(*p, p->space().OverlapBox(center, halfExtents, orientation, mask, t));
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, std::uint32_t mask,
                      QueryTriggers t) {
    // Cleared before anything can return, so a miss never leaves the result of an earlier ray in
    // the caller's struct.
    hit = RaycastHit();
    PhysicsWorld* p = Current();
    if (!p) return false;
    auto found = p->space().Raycast(origin, direction, maxDistance, mask, t);
    if (!found) return false;
    hit.collider = p->ColliderOf(found->collider);
    hit.point = found->point;
    hit.normal = found->normal;
    hit.distance = found->distance;
    return hit.collider != nullptr;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask, QueryTriggers t) {
    RaycastHit unused;
    return Raycast(origin, direction, unused, maxDistance, mask, t);
}

Vec3 Physics::gravity() {
    PhysicsWorld* p = Current();
    // The fallback equals the gravity a new PhysicsSpace starts with.
    return p ? p->space().Gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(Vec3 gravity) {
    // Goes through System rather than Current(), as the value has to be stored in a physics space;
    // without a current world it is dropped.
    if (World* world = World::CurrentOrNull()) world->System<PhysicsWorld>().space().SetGravity(gravity);
}

}  // namespace ember

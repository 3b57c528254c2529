#pragma once
#include <cstdint>
#include <optional>

#include "platform/physics/MoverCollision.h"
#include "platform/physics/bullet/PhysicsSpaceImpl.h"

namespace ember {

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

    std::optional<Hit> Sweep(Vec3 from, Vec3 to) const override;
    Vec3 Separation(Vec3 centre) const override;

  private:
    Impl& impl_;
    const btConvexShape* capsule_;
    std::uint32_t ownBody_;
    std::uint32_t mask_;
};

}  // namespace ember

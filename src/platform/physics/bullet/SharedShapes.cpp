/*
 * Hands out one Bullet shape per set of dimensions and solver flag. The map holds weak references,
 * so callers own the shapes, and an entry whose shape has gone is filled again on the next request
 * or swept out when the map grows.
 */
#include "platform/physics/bullet/SharedShapes.h"

#include <bit>

#include "platform/physics/bullet/BulletShapes.h"

namespace ember {

SharedShapes::Key SharedShapes::KeyOf(const ScaledShape& s, bool forSolver) {
    return {static_cast<std::uint32_t>(s.type),
            std::bit_cast<std::uint32_t>(s.halfExtents.x),
            std::bit_cast<std::uint32_t>(s.halfExtents.y),
            std::bit_cast<std::uint32_t>(s.halfExtents.z),
            std::bit_cast<std::uint32_t>(s.radius),
            std::bit_cast<std::uint32_t>(s.halfSegment),
            static_cast<std::uint32_t>(s.axis),
            forSolver ? 1u : 0u};
}

std::shared_ptr<btConvexShape> SharedShapes::Get(const ScaledShape& s, bool forSolver) {
    std::weak_ptr<btConvexShape>& slot = shapes_[KeyOf(s, forSolver)];
    if (std::shared_ptr<btConvexShape> shape = slot.lock()) return shape;
    std::shared_ptr<btConvexShape> shape = BulletShapes::Make(s, forSolver);
    slot = shape;
    if (shapes_.size() >= pruneAt_) {
        std::erase_if(shapes_, [](const auto& entry) { return entry.second.expired(); });
        // The threshold follows what survived: 100 shapes still held put the next sweep at 264
        // entries, so sweeps stay rare as the map grows.
        pruneAt_ = 2 * shapes_.size() + 64;
    }
    return shape;
}

}  // namespace ember

#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/QueryTriggers.h"
#include "platform/physics/RaycastHit.h"

namespace ember {

class Collider;

// Overlap tests and rays against the current world's colliders whose object's layer is in
// `layerMask` (Settings::Mask builds one from layer names). They see colliders where the last
// fixed step left them, or where they were when enabled; trigger volumes only when asked.
class Physics {
  public:
    static constexpr std::uint32_t AllLayers = 0xffffffffu;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // A box of half extents `halfExtents` at `center`, turned by `orientation`.
    static bool CheckBox(Vec3 center, Vec3 halfExtents, Quat orientation = Quat(1, 0, 0, 0),
                         std::uint32_t layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
    static bool CheckSphere(Vec3 position, float radius, std::uint32_t layerMask = AllLayers,
                            QueryTriggers triggers = QueryTriggers::Ignore);
    // The colliders touching the sphere, oldest first.
    static std::vector<Collider*> OverlapSphere(Vec3 position, float radius,
                                                std::uint32_t layerMask = AllLayers,
                                                QueryTriggers triggers = QueryTriggers::Ignore);
    static std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents,
                                             Quat orientation = Quat(1, 0, 0, 0),
                                             std::uint32_t layerMask = AllLayers,
                                             QueryTriggers triggers = QueryTriggers::Ignore);
    // The nearest collider along the ray within maxDistance.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        std::uint32_t layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = Infinity,
                        std::uint32_t layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::Ignore);

    static Vec3 gravity();
    static void SetGravity(Vec3 gravity);
};

}  // namespace ember

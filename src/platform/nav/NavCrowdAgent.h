#pragma once
// What the crowd keeps for each of its agents beside Detour's own state: its settings, where it
// is going, its heading, and which region's crowd holds it.
#include <cstdint>

#include "platform/math/Math.h"
#include "platform/nav/NavAgentParams.h"

namespace ember {

struct NavCrowdAgent {
    bool used = false;
    int crowd = -1;       // the region crowd that holds it
    int crowdIndex = -1;  // its place in that crowd
    NavAgentParams params;
    float yaw = 0.0f;
    bool stopped = false;
    bool hasDestination = false;
    bool routed = false;  // the destination has a route in the agent's corridor
    Vec3 destination{0.0f};
    std::uint64_t routeVersion = 0;  // the mesh's version when the route was searched
    std::uint64_t routeUpdate = 0;   // the crowd's update count then, near enough
    mutable bool remainingKnown = false;
    mutable float remaining = 0.0f;
};

}  // namespace ember

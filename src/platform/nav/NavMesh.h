#pragma once
// Questions about the current world's navigation mesh, for game code.
#include <optional>

#include "platform/math/Math.h"
#include "platform/nav/NavDebugLines.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/nav/NavPath.h"

namespace ember {

class NavMesh {
  public:
    static constexpr int AllAreas = -1;
    static constexpr int WalkableArea = 1;  // the mask of the walkable area

    // The mesh point nearest `point` within maxDistance on the areas in areaMask. False (and
    // `hit` left alone) when there is none or no world.
    static bool SamplePosition(Vec3 point, NavMeshHit& hit, float maxDistance, int areaMask);
    static NavPath CalculatePath(Vec3 from, Vec3 to, int areaMask = AllAreas);
    static NavDebugLines DebugLines();
};

}  // namespace ember

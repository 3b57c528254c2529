#pragma once
// The agents on one connected region of the navigation mesh, in a Detour crowd of their own:
// agents that can never meet need not look at each other, and crowds that share nothing can be
// stepped side by side. The mesh is only read while a crowd steps; each crowd has its own query
// for the work it does then.
#include <vector>

#include "platform/nav/NavAgentParams.h"
#include "platform/nav/NavCrowdAgent.h"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
struct dtCrowdAgent;

namespace ember {

class NavRegionCrowd {
  public:
    NavRegionCrowd(dtNavMesh* mesh, int capacity);
    ~NavRegionCrowd();
    NavRegionCrowd(const NavRegionCrowd&) = delete;
    NavRegionCrowd& operator=(const NavRegionCrowd&) = delete;

    bool valid() const { return crowd_ != nullptr; }
    int count() const { return count_; }
    // The id of the agent in each place of the crowd, -1 for a free place.
    const std::vector<int>& ids() const { return ids_; }

    // Gives agent `id` a place, standing still at `position` with nowhere to go; or, taking
    // over from another crowd, exactly as `from` stands, moves and is routed. Grows when full.
    // Returns its index in this crowd, or -1.
    int Add(int id, const float* position);
    int TakeOver(int id, const dtCrowdAgent& from);
    void Remove(int crowdIndex);

    dtCrowdAgent* Agent(int crowdIndex) const;
    void ApplyParams(int crowdIndex, const NavAgentParams& params) const;
    const dtQueryFilter* filter() const;
    const float* halfExtents() const;

    // Length of the corridor still ahead of `agent` (one of this crowd's).
    float Remaining(const NavCrowdAgent& agent) const;

    // Steers, moves and turns this crowd's agents, found in `agents` by id.
    void Step(float dt, std::vector<NavCrowdAgent>& agents);

    // Agents wider than this still walk but may see neighbours late.
    static constexpr float kMaxAgentRadius = 1.0f;

  private:
    void Create(int capacity);
    void Grow();

    dtNavMesh* mesh_;
    dtCrowd* crowd_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::vector<int> ids_;  // the agent id in each place, -1 for a free one
    int count_ = 0;
    struct Pin {
        int crowdIndex;
        float pos[3];
    };
    std::vector<Pin> pins_;
};

}  // namespace ember

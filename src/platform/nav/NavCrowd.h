#pragma once
// The agents walking on one navigation mesh. Each agent follows its route around corners,
// brakes to halt at its stopping distance, turns at its angular speed and steers around nearby
// agents. Routes are found the moment a destination is set, so the remaining distance is right
// from the first frame; when the mesh changes (a bridge appears) routes that ran short or
// crossed rebuilt ground are found again before the next step.
//
// Agents that can never meet need not share a crowd: each connected region of the mesh (an
// island, or islands joined by bridges) has its own, and an agent moves to another with all it
// was doing when a rebuild joins or splits regions or it is warped. Separate crowds are stepped
// side by side on a few threads that the caller waits for.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/nav/NavAgentParams.h"
#include "platform/nav/NavCrowdAgent.h"
#include "platform/nav/NavPath.h"
#include "platform/nav/NavRegionCrowd.h"
#include "platform/nav/NavRegionMap.h"

class dtNavMeshQuery;
class dtQueryFilter;
struct dtCrowdAgent;

namespace ember {

class NavTileMesh;
class WorkerPool;

class NavCrowd {
  public:
    explicit NavCrowd(NavTileMesh& mesh, int capacity = 64);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Places an agent on the mesh near `position` (or, with no mesh near, where it is, waiting
    // for ground to appear). Returns its id.
    int Add(const NavAgentParams& params, Vec3 position, float yawDegrees = 0.0f);
    void Remove(int id);
    bool Contains(int id) const;
    int count() const { return liveCount_; }

    void SetParams(int id, const NavAgentParams& params);
    NavAgentParams params(int id) const;

    // Walks to the point of the mesh nearest `target`, or as close as the mesh allows. Returns
    // false when there is no route now; the destination is kept and tried again when the mesh
    // changes.
    bool SetDestination(int id, Vec3 target);
    void ResetPath(int id);
    // A stopped agent brakes and then stays put, keeping its destination for later.
    void SetStopped(int id, bool stopped);
    bool isStopped(int id) const;
    // Moves the agent at once, as when something else moved its object.
    void Warp(int id, Vec3 position);
    void SetYaw(int id, float yawDegrees);

    Vec3 position(int id) const;
    float yaw(int id) const;  // degrees about +y; 0 faces +z
    Vec3 velocity(int id) const;
    // Length of the route still ahead; 0 before any destination or once it is reached.
    float remainingDistance(int id) const;
    bool hasPath(int id) const;
    NavPathStatus pathStatus(int id) const;
    Vec3 destination(int id) const;
    bool isOnNavMesh(int id) const;

    // Steps every agent; false when `dt` is no step forward. With `stepped`, that is called
    // with each agent's id as soon as its crowd has stepped, on the thread that stepped it:
    // crowds step side by side, so calls for agents of different crowds may come at the same
    // time from different threads, and each may read its own agent here but change nothing here.
    bool Update(float dt, const std::function<void(int id)>& stepped = {});

    // Threads besides the caller that step the crowds of separate regions side by side (0:
    // every crowd in turn on the caller's). Agents end up in the same places either way.
    void SetWorkerThreads(int workers);
    int workerThreads() const { return workers_; }
    // Crowds the agents are spread over (one for each region that has had agents; agents off
    // the mesh wait in the first), and the connected region of the mesh an agent walks on (-1
    // when it is off the mesh): agents in different regions never meet.
    int crowdCount() const { return static_cast<int>(crowds_.size()); }
    int RegionOf(int id) const;

  private:
    using Agent = NavCrowdAgent;

    Agent* Find(int id);
    const Agent* Find(int id) const;
    dtCrowdAgent* CrowdAgent(const Agent& agent) const;
    NavRegionCrowd& CrowdOf(const Agent& agent) const { return *crowds_[static_cast<size_t>(agent.crowd)]; }
    bool Route(Agent& agent);
    // Moves the end of `ag`'s complete route to the destination `targetPos` in the polygon the
    // route ends in. False (the route left as it was) when the destination is not in it.
    bool MoveRouteEnd(dtCrowdAgent& ag, const float* targetPos, const dtQueryFilter* filter);
    void OnMeshChanged();
    bool PlaceOnMesh(Agent& agent, Vec3 position);
    // The crowd for agents standing on polygon `ref`: its region's, given one on first need;
    // `current` for a polygon of no known region.
    int CrowdFor(std::uint64_t ref, int current);
    void MoveTo(Agent& agent, int crowd);
    void Regroup();

    NavTileMesh& mesh_;
    dtNavMeshQuery* query_ = nullptr;  // for the caller's thread; each crowd has its own
    int capacity_ = 0;                 // of each new crowd
    std::vector<std::unique_ptr<NavRegionCrowd>> crowds_;
    NavRegionMap regionMap_;
    std::vector<int> crowdOfRegion_;  // by region of the map: the crowd given to it, or -1
    std::vector<int> regionOfCrowd_;  // by crowd: the region it serves, or -1
    std::vector<Agent> agents_;
    std::vector<int> freeIds_;
    int liveCount_ = 0;
    uint64_t seenVersion_ = 0;
    std::uint64_t updates_ = 0;  // Update calls so far
    int workers_ = 0;
    std::unique_ptr<WorkerPool> pool_;  // started when two crowds first have agents to step
};

}  // namespace ember

#pragma once
// The agents walking on one navigation mesh. Each agent follows its route around corners,
// brakes to halt at its stopping distance, turns at its angular speed and steers around nearby
// agents. Routes are found the moment a destination is set, so the remaining distance is right
// from the first frame; when the mesh changes (a bridge appears) routes that ran short or
// crossed rebuilt ground are found again before the next step.
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/nav/NavAgentParams.h"
#include "platform/nav/NavPath.h"

class dtCrowd;
class dtNavMeshQuery;
struct dtCrowdAgent;

namespace ember {

class NavTileMesh;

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

    void Update(float dt);

    // Agents wider than this still walk but may see neighbours late.
    static constexpr float kMaxAgentRadius = 1.0f;

  private:
    struct Agent {
        bool used = false;
        int crowdIndex = -1;
        NavAgentParams params;
        float yaw = 0.0f;
        bool stopped = false;
        bool hasDestination = false;
        bool routed = false;  // the destination has a route in the agent's corridor
        Vec3 destination{0.0f};
        mutable bool remainingKnown = false;
        mutable float remaining = 0.0f;
    };

    Agent* Find(int id);
    const Agent* Find(int id) const;
    dtCrowdAgent* CrowdAgent(const Agent& agent) const;
    bool Route(Agent& agent);
    float ComputeRemaining(const Agent& agent) const;
    void OnMeshChanged();
    bool PlaceOnMesh(Agent& agent, Vec3 position);
    void Grow();
    void CreateCrowd(int capacity);
    void ApplyParams(const Agent& agent) const;

    NavTileMesh& mesh_;
    dtCrowd* crowd_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    int capacity_ = 0;
    std::vector<Agent> agents_;
    std::vector<int> freeIds_;
    int liveCount_ = 0;
    uint64_t seenVersion_ = 0;
};

}  // namespace ember

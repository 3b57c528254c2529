#include "platform/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathQueue.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/log/Log.h"
#include "platform/nav/NavTileMesh.h"

namespace ember {

namespace {

constexpr int kSearchNodes = 4096;
constexpr int kMaxPathPolys = 256;  // what a crowd corridor holds
constexpr int kMaxCorners = 256;
constexpr int kAvoidance = 0;
constexpr unsigned char kSteeringFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
    DT_CROWD_OPTIMIZE_TOPO;  // index of the avoidance quality every agent uses
// Within this of its destination an agent has arrived (the corridor drops closer corners).
constexpr float kArrived = 0.01f;

void ToFloat3(Vec3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

Vec3 FromFloat3(const float* v) {
    return {v[0], v[1], v[2]};
}

float HorizontalDistance(const float* a, const float* b) {
    return std::sqrt(dtVdist2DSqr(a, b));
}

}  // namespace

NavCrowd::NavCrowd(NavTileMesh& mesh, int capacity) : mesh_(mesh) {
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_.detourMesh(), kSearchNodes)))
        Log::Error("Navigation agents: could not set up route finding");
    CreateCrowd(std::max(capacity, 8));
    seenVersion_ = mesh_.version();
}

NavCrowd::~NavCrowd() {
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
}

void NavCrowd::CreateCrowd(int capacity) {
    dtFreeCrowd(crowd_);
    crowd_ = dtAllocCrowd();
    capacity_ = capacity;
    if (!crowd_ || !crowd_->init(capacity, kMaxAgentRadius, mesh_.detourMesh())) {
        Log::Error("Navigation agents: could not set up a crowd of " + std::to_string(capacity));
        return;
    }
    // Avoidance qualities from coarse to fine; agents use a middle one, which keeps a thousand
    // of them inside a frame while still walking around each other.
    dtObstacleAvoidanceParams params;
    std::memcpy(&params, crowd_->getObstacleAvoidanceParams(0), sizeof(params));
    params.velBias = 0.5f;
    params.adaptiveDivs = 5;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(0, &params);
    params.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(1, &params);
    params.adaptiveDivs = 7;
    params.adaptiveDepth = 3;
    crowd_->setObstacleAvoidanceParams(2, &params);
}

NavCrowd::Agent* NavCrowd::Find(int id) {
    if (id < 0 || id >= static_cast<int>(agents_.size()) || !agents_[static_cast<size_t>(id)].used)
        return nullptr;
    return &agents_[static_cast<size_t>(id)];
}

const NavCrowd::Agent* NavCrowd::Find(int id) const {
    return const_cast<NavCrowd*>(this)->Find(id);
}

dtCrowdAgent* NavCrowd::CrowdAgent(const Agent& agent) const {
    if (!crowd_ || agent.crowdIndex < 0) return nullptr;
    return crowd_->getEditableAgent(agent.crowdIndex);
}

void NavCrowd::ApplyParams(const Agent& agent) const {
    if (!crowd_ || agent.crowdIndex < 0) return;
    const NavAgentParams& p = agent.params;
    dtCrowdAgentParams cp;
    std::memset(&cp, 0, sizeof(cp));
    cp.radius = std::max(p.radius, 0.05f);
    cp.height = std::max(p.height, 0.1f);
    cp.maxAcceleration = std::max(p.acceleration, 0.0f);
    cp.maxSpeed = std::max(p.speed, 0.0f);
    cp.collisionQueryRange = cp.radius * 5.0f;
    cp.pathOptimizationRange = cp.radius * 15.0f;
    cp.separationWeight = 2.0f;
    cp.updateFlags = kSteeringFlags | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    cp.obstacleAvoidanceType = kAvoidance;
    cp.queryFilterType = 0;
    crowd_->updateAgentParameters(agent.crowdIndex, &cp);
}

int NavCrowd::Add(const NavAgentParams& params, Vec3 position, float yawDegrees) {
    if (!crowd_) return -1;
    int id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        id = static_cast<int>(agents_.size());
        agents_.emplace_back();
    }
    Agent& agent = agents_[static_cast<size_t>(id)];
    agent = Agent{};
    agent.used = true;
    agent.params = params;
    agent.yaw = yawDegrees;
    ++liveCount_;

    if (liveCount_ > crowd_->getAgentCount()) Grow();
    float pos[3];
    ToFloat3(position, pos);
    dtCrowdAgentParams placeholder;
    std::memset(&placeholder, 0, sizeof(placeholder));
    placeholder.radius = 0.5f;
    placeholder.height = 2.0f;
    agent.crowdIndex = crowd_->addAgent(pos, &placeholder);
    if (agent.crowdIndex < 0) {
        Log::Error("Navigation agents: the crowd is full");
        agent = Agent{};
        freeIds_.push_back(id);
        --liveCount_;
        return -1;
    }
    ApplyParams(agent);
    PlaceOnMesh(agent, position);
    return id;
}

void NavCrowd::Remove(int id) {
    Agent* agent = Find(id);
    if (!agent) return;
    if (crowd_ && agent->crowdIndex >= 0) crowd_->removeAgent(agent->crowdIndex);
    *agent = Agent{};
    freeIds_.push_back(id);
    --liveCount_;
}

bool NavCrowd::Contains(int id) const {
    return Find(id) != nullptr;
}

void NavCrowd::Grow() {
    // The crowd has a fixed number of places: make a bigger one and bring every agent over,
    // keeping where it stands, how fast it moves and where it is going.
    struct Kept {
        Vec3 position;
        float vel[3];
        int state;
    };
    std::vector<Kept> kept(agents_.size());
    for (size_t i = 0; i < agents_.size(); ++i) {
        const Agent& a = agents_[i];
        if (!a.used || a.crowdIndex < 0) continue;
        const dtCrowdAgent* ag = CrowdAgent(a);
        kept[i].position = FromFloat3(ag->npos);
        dtVcopy(kept[i].vel, ag->vel);
        kept[i].state = ag->state;
    }
    CreateCrowd(capacity_ * 2);
    dtCrowdAgentParams placeholder;
    std::memset(&placeholder, 0, sizeof(placeholder));
    placeholder.radius = 0.5f;
    placeholder.height = 2.0f;
    for (size_t i = 0; i < agents_.size(); ++i) {
        Agent& a = agents_[i];
        if (!a.used || a.crowdIndex < 0) continue;
        float pos[3];
        ToFloat3(kept[i].position, pos);
        a.crowdIndex = crowd_->addAgent(pos, &placeholder);
        ApplyParams(a);
        PlaceOnMesh(a, kept[i].position);
        if (dtCrowdAgent* ag = CrowdAgent(a)) dtVcopy(ag->vel, kept[i].vel);
    }
}

bool NavCrowd::PlaceOnMesh(Agent& agent, Vec3 position) {
    dtCrowdAgent* ag = CrowdAgent(agent);
    if (!ag) return false;
    float pos[3], nearest[3];
    ToFloat3(position, pos);
    dtPolyRef ref = 0;
    query_->findNearestPoly(pos, crowd_->getQueryHalfExtents(), crowd_->getFilter(0), &ref, nearest);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    ag->nneis = 0;
    ag->ncorners = 0;
    ag->boundary.reset();
    ag->targetState = DT_CROWDAGENT_TARGET_NONE;
    agent.routed = false;
    agent.remainingKnown = false;
    if (!ref) {
        // Off the mesh: it stays where it was put until ground appears under it.
        ag->corridor.reset(0, pos);
        dtVcopy(ag->npos, pos);
        ag->state = DT_CROWDAGENT_STATE_INVALID;
        return false;
    }
    ag->corridor.reset(ref, nearest);
    dtVcopy(ag->npos, nearest);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    if (agent.hasDestination) Route(agent);
    return true;
}

bool NavCrowd::Route(Agent& agent) {
    agent.routed = false;
    agent.remainingKnown = false;
    dtCrowdAgent* ag = CrowdAgent(agent);
    if (!ag || ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
    const dtQueryFilter* filter = crowd_->getFilter(0);

    float target[3], targetPos[3];
    ToFloat3(agent.destination, target);
    const float extents[3] = {NavTileMesh::kSnapHorizontal, NavTileMesh::kSnapVertical,
                              NavTileMesh::kSnapHorizontal};
    dtPolyRef targetRef = 0;
    query_->findNearestPoly(target, extents, filter, &targetRef, targetPos);
    if (!targetRef) {
        ag->targetState = DT_CROWDAGENT_TARGET_NONE;
        ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
        return false;
    }

    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    query_->findPath(ag->corridor.getFirstPoly(), targetRef, ag->npos, targetPos, filter, path, &count,
                     kMaxPathPolys);
    if (count == 0) {
        ag->targetState = DT_CROWDAGENT_TARGET_NONE;
        return false;
    }
    float end[3];
    dtVcopy(end, targetPos);
    const bool partial = path[count - 1] != targetRef;
    if (partial && dtStatusFailed(query_->closestPointOnPoly(path[count - 1], targetPos, end, nullptr)))
        return false;

    // Hand the route straight to the crowd agent instead of queueing a request, which would
    // leave it without a route for a frame or more.
    ag->corridor.setCorridor(end, path, count);
    ag->boundary.reset();
    ag->partial = partial;
    ag->targetRef = targetRef;
    dtVcopy(ag->targetPos, targetPos);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.0f;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    agent.routed = true;
    return true;
}

void NavCrowd::SetParams(int id, const NavAgentParams& params) {
    Agent* agent = Find(id);
    if (!agent) return;
    agent->params = params;
    ApplyParams(*agent);
}

NavAgentParams NavCrowd::params(int id) const {
    const Agent* agent = Find(id);
    return agent ? agent->params : NavAgentParams{};
}

bool NavCrowd::SetDestination(int id, Vec3 target) {
    Agent* agent = Find(id);
    if (!agent) return false;
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
        Log::Warning("Navigation agent " + std::to_string(id) +
                     ": destination is not a finite point; ignored");
        return false;
    }
    agent->hasDestination = true;
    agent->destination = target;
    return Route(*agent);
}

void NavCrowd::ResetPath(int id) {
    Agent* agent = Find(id);
    if (!agent) return;
    agent->hasDestination = false;
    agent->routed = false;
    agent->remainingKnown = false;
    if (dtCrowdAgent* ag = CrowdAgent(*agent)) {
        ag->targetState = DT_CROWDAGENT_TARGET_NONE;
        if (ag->state == DT_CROWDAGENT_STATE_WALKING)
            ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
        dtVset(ag->dvel, 0, 0, 0);
    }
}

void NavCrowd::SetStopped(int id, bool stopped) {
    if (Agent* agent = Find(id)) agent->stopped = stopped;
}

bool NavCrowd::isStopped(int id) const {
    const Agent* agent = Find(id);
    return agent && agent->stopped;
}

void NavCrowd::Warp(int id, Vec3 position) {
    if (Agent* agent = Find(id)) PlaceOnMesh(*agent, position);
}

void NavCrowd::SetYaw(int id, float yawDegrees) {
    if (Agent* agent = Find(id)) agent->yaw = yawDegrees;
}

Vec3 NavCrowd::position(int id) const {
    const Agent* agent = Find(id);
    const dtCrowdAgent* ag = agent ? CrowdAgent(*agent) : nullptr;
    return ag ? FromFloat3(ag->npos) : Vec3(0.0f);
}

float NavCrowd::yaw(int id) const {
    const Agent* agent = Find(id);
    return agent ? agent->yaw : 0.0f;
}

Vec3 NavCrowd::velocity(int id) const {
    const Agent* agent = Find(id);
    const dtCrowdAgent* ag = agent ? CrowdAgent(*agent) : nullptr;
    return ag && ag->state == DT_CROWDAGENT_STATE_WALKING ? FromFloat3(ag->vel) : Vec3(0.0f);
}

bool NavCrowd::hasPath(int id) const {
    const Agent* agent = Find(id);
    return agent && agent->routed;
}

NavPathStatus NavCrowd::pathStatus(int id) const {
    const Agent* agent = Find(id);
    const dtCrowdAgent* ag = agent ? CrowdAgent(*agent) : nullptr;
    if (!ag || !agent->routed) return NavPathStatus::Invalid;
    return ag->corridor.getLastPoly() == ag->targetRef ? NavPathStatus::Complete : NavPathStatus::Partial;
}

Vec3 NavCrowd::destination(int id) const {
    const Agent* agent = Find(id);
    return agent && agent->hasDestination ? agent->destination : position(id);
}

bool NavCrowd::isOnNavMesh(int id) const {
    const Agent* agent = Find(id);
    const dtCrowdAgent* ag = agent ? CrowdAgent(*agent) : nullptr;
    return ag && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

float NavCrowd::remainingDistance(int id) const {
    const Agent* agent = Find(id);
    if (!agent) return 0.0f;
    if (!agent->remainingKnown) {
        agent->remaining = ComputeRemaining(*agent);
        agent->remainingKnown = true;
    }
    return agent->remaining;
}

float NavCrowd::ComputeRemaining(const Agent& agent) const {
    dtCrowdAgent* ag = CrowdAgent(agent);
    if (!ag || !agent.routed || ag->state != DT_CROWDAGENT_STATE_WALKING) return 0.0f;
    if (ag->targetState == DT_CROWDAGENT_TARGET_NONE || ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY)
        return 0.0f;
    const dtQueryFilter* filter = crowd_->getFilter(0);
    // Most routes end within a few corners; only long ones need the whole corner list.
    float verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polys[kMaxCorners];
    int n = ag->corridor.findCorners(verts, flags, polys, DT_CROWDAGENT_MAX_CORNERS, query_, filter);
    if (n == DT_CROWDAGENT_MAX_CORNERS && !(flags[n - 1] & DT_STRAIGHTPATH_END))
        n = ag->corridor.findCorners(verts, flags, polys, kMaxCorners, query_, filter);
    float total = 0.0f;
    const float* from = ag->npos;
    for (int i = 0; i < n; ++i) {
        total += dtVdist(from, &verts[i * 3]);
        from = &verts[i * 3];
    }
    return total;
}

void NavCrowd::OnMeshChanged() {
    const dtQueryFilter* filter = crowd_->getFilter(0);
    for (Agent& agent : agents_) {
        if (!agent.used) continue;
        dtCrowdAgent* ag = CrowdAgent(agent);
        if (!ag) continue;
        agent.remainingKnown = false;
        if (ag->state != DT_CROWDAGENT_STATE_WALKING ||
            !query_->isValidPolyRef(ag->corridor.getFirstPoly(), filter)) {
            // The ground under it was rebuilt (or has just appeared): stand on the new polygons.
            const float vel[3] = {ag->vel[0], ag->vel[1], ag->vel[2]};
            const bool placed = PlaceOnMesh(agent, FromFloat3(ag->npos));
            if (placed) dtVcopy(ag->vel, vel);
            continue;
        }
        if (!agent.hasDestination) continue;
        const bool shortRoute = !agent.routed || ag->corridor.getLastPoly() != ag->targetRef;
        const bool broken = !query_->isValidPolyRef(ag->targetRef, filter) ||
                            !ag->corridor.isValid(ag->corridor.getPathCount(), query_, filter);
        if (shortRoute || broken) Route(agent);
    }
}

void NavCrowd::Update(float dt) {
    if (!crowd_ || dt <= 0.0f) return;
    if (mesh_.version() != seenVersion_) {
        seenVersion_ = mesh_.version();
        OnMeshChanged();
    }

    struct Pin {
        int crowdIndex;
        float pos[3];
    };
    std::vector<Pin> pins;
    for (Agent& agent : agents_) {
        if (!agent.used) continue;
        dtCrowdAgent* ag = CrowdAgent(agent);
        if (!ag || ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        const NavAgentParams& p = agent.params;

        // Speed wanted this step: the agent's own speed, less when it must brake to halt at
        // its stopping distance, none when stopped or arrived.
        float speed = agent.stopped ? 0.0f : std::max(p.speed, 0.0f);
        unsigned char flags = kSteeringFlags | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        if (agent.routed && speed > 0.0f) {
            const float slack =
                remainingDistance(static_cast<int>(&agent - agents_.data())) - p.stoppingDistance;
            speed = slack <= 0.0f ? 0.0f
                                  : std::min(speed, std::sqrt(2.0f * std::max(p.acceleration, 0.0f) * slack));
            // Over the last two radii the crowd slows agents down by itself and steers them
            // clear of the mesh's edge, which would keep them short of a destination at the
            // edge. Walk the last stretch straight, braking along the curve above.
            if (speed > 0.0f && ag->ncorners > 0 &&
                (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
                const float slowRadius = 2.0f * ag->params.radius;
                const float toEnd = HorizontalDistance(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]);
                if (toEnd < slowRadius) {
                    speed *= slowRadius / std::max(toEnd, 1e-4f);
                    flags = kSteeringFlags;
                }
            }
        }
        ag->params.updateFlags = flags;
        ag->params.maxSpeed = speed;
        if (agent.stopped && dtVlenSqr(ag->vel) == 0.0f) {
            Pin pin{agent.crowdIndex, {}};
            dtVcopy(pin.pos, ag->npos);
            pins.push_back(pin);
        }
    }

    crowd_->update(dt, nullptr);

    // Agents that have come to a stop are not shoved around by those walking past.
    for (const Pin& pin : pins) {
        dtCrowdAgent* ag = crowd_->getEditableAgent(pin.crowdIndex);
        ag->corridor.movePosition(pin.pos, query_, crowd_->getFilter(0));
        dtVcopy(ag->npos, ag->corridor.getPos());
        dtVset(ag->vel, 0, 0, 0);
    }

    for (Agent& agent : agents_) {
        if (!agent.used) continue;
        agent.remainingKnown = false;
        dtCrowdAgent* ag = CrowdAgent(agent);
        if (!ag || ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        if (agent.routed && remainingDistance(static_cast<int>(&agent - agents_.data())) < kArrived &&
            ag->params.maxSpeed == 0.0f)
            dtVset(ag->vel, 0, 0, 0);
        // Face where it walks, turning no faster than its angular speed.
        const float vx = ag->vel[0], vz = ag->vel[2];
        if (vx * vx + vz * vz > 1e-4f) {
            const float heading = std::atan2(vx, vz) * math::kRad2Deg;
            const float turn = std::max(agent.params.angularSpeed, 0.0f) * dt;
            const float delta = math::DeltaAngle(agent.yaw, heading);
            agent.yaw = std::fmod(agent.yaw + std::clamp(delta, -turn, turn) + 360.0f, 360.0f);
        }
    }
}

}  // namespace ember

#include "platform/nav/NavRegionCrowd.h"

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

namespace ember {

namespace {

// The crowd step only walks corridors and moves along the surface, which need few nodes.
constexpr int kStepSearchNodes = 128;
constexpr int kMaxCorners = 256;
constexpr int kAvoidance = 0;  // index of the avoidance quality every agent uses
constexpr unsigned char kSteeringFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
// Within this of its destination an agent has arrived (the corridor drops closer corners).
constexpr float kArrived = 0.01f;

float HorizontalDistance(const float* a, const float* b) {
    return std::sqrt(dtVdist2DSqr(a, b));
}

dtCrowdAgentParams Placeholder() {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = 0.5f;
    p.height = 2.0f;
    return p;
}

// Everything that makes up how an agent stands, moves and where it is routed, from one crowd's
// agent to another's. Neighbours are this crowd's own and found again at the next step; the
// walls nearby are gathered again too.
void CopyAgent(const dtCrowdAgent& from, dtCrowdAgent& to) {
    to.state = from.state;
    to.partial = from.partial;
    to.corridor.reset(from.corridor.getFirstPoly(), from.corridor.getPos());
    if (from.corridor.getPathCount() > 0)
        to.corridor.setCorridor(from.corridor.getTarget(), from.corridor.getPath(),
                                from.corridor.getPathCount());
    to.boundary.reset();
    to.topologyOptTime = from.topologyOptTime;
    to.nneis = 0;
    to.desiredSpeed = from.desiredSpeed;
    dtVcopy(to.npos, from.npos);
    dtVcopy(to.disp, from.disp);
    dtVcopy(to.dvel, from.dvel);
    dtVcopy(to.nvel, from.nvel);
    dtVcopy(to.vel, from.vel);
    to.params = from.params;
    std::memcpy(to.cornerVerts, from.cornerVerts, sizeof(to.cornerVerts));
    std::memcpy(to.cornerFlags, from.cornerFlags, sizeof(to.cornerFlags));
    std::memcpy(to.cornerPolys, from.cornerPolys, sizeof(to.cornerPolys));
    to.ncorners = from.ncorners;
    to.targetState = from.targetState;
    to.targetRef = from.targetRef;
    dtVcopy(to.targetPos, from.targetPos);
    to.targetReplan = from.targetReplan;
    to.targetReplanTime = from.targetReplanTime;
    to.targetPathqRef = DT_PATHQ_INVALID;
    // A route being searched for by the old crowd's queue is asked for again.
    if (from.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
        from.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
        to.targetState = DT_CROWDAGENT_TARGET_REQUESTING;
}

}  // namespace

NavRegionCrowd::NavRegionCrowd(dtNavMesh* mesh, int capacity) : mesh_(mesh) {
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, kStepSearchNodes)))
        Log::Error("Navigation agents: could not set up a crowd's mesh queries");
    Create(std::max(capacity, 8));
}

NavRegionCrowd::~NavRegionCrowd() {
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
}

void NavRegionCrowd::Create(int capacity) {
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(capacity, kMaxAgentRadius, mesh_)) {
        Log::Error("Navigation agents: could not set up a crowd of " + std::to_string(capacity));
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return;
    }
    ids_.assign(static_cast<size_t>(capacity), -1);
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

void NavRegionCrowd::Grow() {
    // A crowd has a fixed number of places: make one twice as big and bring every agent over
    // as it is. The old crowd is full, so each keeps its place.
    dtCrowd* old = crowd_;
    const std::vector<int> ids = ids_;
    Create(static_cast<int>(ids.size()) * 2);
    if (!crowd_) {
        crowd_ = old;
        ids_ = ids;
        return;
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        const dtCrowdAgent* from = old->getAgent(static_cast<int>(i));
        if (!from->active) continue;
        const dtCrowdAgentParams placeholder = Placeholder();
        const int index = crowd_->addAgent(from->npos, &placeholder);
        CopyAgent(*from, *crowd_->getEditableAgent(index));
        ids_[static_cast<size_t>(index)] = ids[i];
    }
    dtFreeCrowd(old);
}

int NavRegionCrowd::Add(int id, const float* position) {
    if (!crowd_) return -1;
    if (count_ == static_cast<int>(ids_.size())) Grow();
    const dtCrowdAgentParams placeholder = Placeholder();
    const int index = crowd_->addAgent(position, &placeholder);
    if (index < 0) {
        Log::Error("Navigation agents: the crowd is full");
        return -1;
    }
    ids_[static_cast<size_t>(index)] = id;
    ++count_;
    return index;
}

int NavRegionCrowd::TakeOver(int id, const dtCrowdAgent& from) {
    const int index = Add(id, from.npos);
    if (index >= 0) CopyAgent(from, *crowd_->getEditableAgent(index));
    return index;
}

void NavRegionCrowd::Remove(int crowdIndex) {
    if (!crowd_ || crowdIndex < 0 || ids_[static_cast<size_t>(crowdIndex)] < 0) return;
    crowd_->removeAgent(crowdIndex);
    ids_[static_cast<size_t>(crowdIndex)] = -1;
    --count_;
}

dtCrowdAgent* NavRegionCrowd::Agent(int crowdIndex) const {
    if (!crowd_ || crowdIndex < 0) return nullptr;
    return crowd_->getEditableAgent(crowdIndex);
}

const dtQueryFilter* NavRegionCrowd::filter() const {
    return crowd_->getFilter(0);
}

const float* NavRegionCrowd::halfExtents() const {
    return crowd_->getQueryHalfExtents();
}

void NavRegionCrowd::ApplyParams(int crowdIndex, const NavAgentParams& p) const {
    if (!crowd_ || crowdIndex < 0) return;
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
    crowd_->updateAgentParameters(crowdIndex, &cp);
}

float NavRegionCrowd::Remaining(const NavCrowdAgent& agent) const {
    dtCrowdAgent* ag = Agent(agent.crowdIndex);
    if (!ag || !agent.routed || ag->state != DT_CROWDAGENT_STATE_WALKING) return 0.0f;
    if (ag->targetState == DT_CROWDAGENT_TARGET_NONE || ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY)
        return 0.0f;
    // Most routes end within a few corners; only long ones need the whole corner list. The
    // corridor drops the corner it stands on, so a short list may still stop before the end.
    float verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polys[kMaxCorners];
    int n = ag->corridor.findCorners(verts, flags, polys, DT_CROWDAGENT_MAX_CORNERS, query_, filter());
    if (n > 0 && !(flags[n - 1] & DT_STRAIGHTPATH_END))
        n = ag->corridor.findCorners(verts, flags, polys, kMaxCorners, query_, filter());
    float total = 0.0f;
    const float* from = ag->npos;
    for (int i = 0; i < n; ++i) {
        total += dtVdist(from, &verts[i * 3]);
        from = &verts[i * 3];
    }
    return total;
}

void NavRegionCrowd::Step(float dt, std::vector<NavCrowdAgent>& agents) {
    if (!crowd_ || count_ == 0) return;
    auto remaining = [&](const NavCrowdAgent& agent) {
        if (!agent.remainingKnown) {
            agent.remaining = Remaining(agent);
            agent.remainingKnown = true;
        }
        return agent.remaining;
    };

    pins_.clear();
    for (int id : ids_) {
        if (id < 0) continue;
        NavCrowdAgent& agent = agents[static_cast<size_t>(id)];
        dtCrowdAgent* ag = Agent(agent.crowdIndex);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        const NavAgentParams& p = agent.params;

        // Speed wanted this step: the agent's own speed, less when it must brake to halt at
        // its stopping distance, none when stopped or arrived.
        float speed = agent.stopped ? 0.0f : std::max(p.speed, 0.0f);
        unsigned char flags = kSteeringFlags | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        if (agent.routed && speed > 0.0f) {
            const float slack = remaining(agent) - p.stoppingDistance;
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
            pins_.push_back(pin);
        }
    }

    crowd_->update(dt, nullptr);

    // Agents that have come to a stop are not shoved around by those walking past.
    for (const Pin& pin : pins_) {
        dtCrowdAgent* ag = crowd_->getEditableAgent(pin.crowdIndex);
        ag->corridor.movePosition(pin.pos, query_, filter());
        dtVcopy(ag->npos, ag->corridor.getPos());
        dtVset(ag->vel, 0, 0, 0);
    }

    for (int id : ids_) {
        if (id < 0) continue;
        NavCrowdAgent& agent = agents[static_cast<size_t>(id)];
        agent.remainingKnown = false;
        dtCrowdAgent* ag = Agent(agent.crowdIndex);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        if (agent.routed && remaining(agent) < kArrived && ag->params.maxSpeed == 0.0f)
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

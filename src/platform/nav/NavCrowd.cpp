#include "platform/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathQueue.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/jobs/WorkerPool.h"
#include "platform/log/Log.h"
#include "platform/nav/NavTileMesh.h"

namespace ember {

namespace {

constexpr int kSearchNodes = 4096;
constexpr int kMaxPathPolys = 256;  // what a crowd corridor holds
// Threads besides the caller's: a scene has a handful of islands, and no more threads start than
// there are crowds with agents to step beside the caller's.
constexpr int kMaxWorkers = 5;
// Fewer agents than this outside the biggest crowd are stepped on the caller's thread.
constexpr int kAgentsWorthAThread = 64;
// Updates a route whose destination only moves within one polygon is kept before it is searched
// again (half a second at 60 frames a second).
constexpr std::uint64_t kRouteKeptUpdates = 30;

void ToFloat3(Vec3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

Vec3 FromFloat3(const float* v) {
    return {v[0], v[1], v[2]};
}

}  // namespace

NavCrowd::NavCrowd(NavTileMesh& mesh, int capacity)
    : mesh_(mesh), capacity_(std::max(capacity, 8)), workers_(WorkerPool::Spare(kMaxWorkers)) {
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_.detourMesh(), kSearchNodes)))
        Log::Error("Navigation agents: could not set up route finding");
    // Agents off the mesh wait in the first crowd, which is always there.
    crowds_.push_back(std::make_unique<NavRegionCrowd>(mesh_.detourMesh(), capacity_));
    regionOfCrowd_.push_back(-1);
    regionMap_.Build(*mesh_.detourMesh());
    Regroup();
    seenVersion_ = mesh_.version();
}

NavCrowd::~NavCrowd() {
    pool_.reset();
    dtFreeNavMeshQuery(query_);
}

void NavCrowd::SetWorkerThreads(int workers) {
    workers = std::max(workers, 0);
    if (workers == workers_) return;
    workers_ = workers;
    pool_.reset();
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
    if (agent.crowd < 0 || agent.crowdIndex < 0) return nullptr;
    return CrowdOf(agent).Agent(agent.crowdIndex);
}

int NavCrowd::CrowdFor(std::uint64_t ref, int current) {
    const int region = regionMap_.RegionOf(ref);
    if (region < 0) return current;
    int& crowd = crowdOfRegion_[static_cast<size_t>(region)];
    if (crowd >= 0) return crowd;
    // The asking agent's crowd takes the region if it serves none; else another that serves
    // none, or a new one.
    crowd = current;
    if (regionOfCrowd_[static_cast<size_t>(crowd)] >= 0) {
        crowd = 0;
        while (crowd < static_cast<int>(crowds_.size()) && regionOfCrowd_[static_cast<size_t>(crowd)] >= 0)
            ++crowd;
        if (crowd == static_cast<int>(crowds_.size())) {
            crowds_.push_back(std::make_unique<NavRegionCrowd>(mesh_.detourMesh(), capacity_));
            regionOfCrowd_.push_back(-1);
        }
    }
    regionOfCrowd_[static_cast<size_t>(crowd)] = region;
    return crowd;
}

void NavCrowd::MoveTo(Agent& agent, int crowd) {
    if (agent.crowd == crowd) return;
    NavRegionCrowd& from = CrowdOf(agent);
    const int id = static_cast<int>(&agent - agents_.data());
    const int index = crowds_[static_cast<size_t>(crowd)]->TakeOver(id, *from.Agent(agent.crowdIndex));
    if (index < 0) return;  // logged; it stays where it was
    from.Remove(agent.crowdIndex);
    agent.crowd = crowd;
    agent.crowdIndex = index;
}

int NavCrowd::Add(const NavAgentParams& params, Vec3 position, float yawDegrees) {
    if (!crowds_[0]->valid()) return -1;
    // Straight into the crowd of the ground it will stand on.
    float pos[3], nearest[3];
    ToFloat3(position, pos);
    dtPolyRef ref = 0;
    query_->findNearestPoly(pos, crowds_[0]->halfExtents(), crowds_[0]->filter(), &ref, nearest);
    const int crowd = CrowdFor(ref, 0);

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
    agent.crowd = crowd;
    agent.crowdIndex = crowds_[static_cast<size_t>(crowd)]->Add(id, pos);
    if (agent.crowdIndex < 0) {
        agent = Agent{};
        freeIds_.push_back(id);
        return -1;
    }
    ++liveCount_;
    CrowdOf(agent).ApplyParams(agent.crowdIndex, params);
    PlaceOnMesh(agent, position);
    return id;
}

void NavCrowd::Remove(int id) {
    Agent* agent = Find(id);
    if (!agent) return;
    CrowdOf(*agent).Remove(agent->crowdIndex);
    *agent = Agent{};
    freeIds_.push_back(id);
    --liveCount_;
}

bool NavCrowd::Contains(int id) const {
    return Find(id) != nullptr;
}

bool NavCrowd::PlaceOnMesh(Agent& agent, Vec3 position) {
    float pos[3], nearest[3];
    ToFloat3(position, pos);
    dtPolyRef ref = 0;
    query_->findNearestPoly(pos, CrowdOf(agent).halfExtents(), CrowdOf(agent).filter(), &ref, nearest);
    MoveTo(agent, CrowdFor(ref, agent.crowd));
    dtCrowdAgent* ag = CrowdAgent(agent);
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
    const bool wasRouted = agent.routed;
    agent.routed = false;
    agent.remainingKnown = false;
    dtCrowdAgent* ag = CrowdAgent(agent);
    if (!ag || ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
    const dtQueryFilter* filter = CrowdOf(agent).filter();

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

    // A destination moved within the polygon its route ends in (a follower's target taking a
    // step) keeps the route and moves its end: a search would find the same way. A route is
    // searched afresh once the mesh has changed, and every half second in any case. Where the
    // route falls short, which polygon gets closest to the destination can change with any
    // step of it, so such a route is searched every time.
    if (wasRouted && !ag->partial && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        targetRef == ag->targetRef && agent.routeVersion == mesh_.version() &&
        updates_ - agent.routeUpdate < kRouteKeptUpdates && MoveRouteEnd(*ag, targetPos, filter)) {
        agent.routed = true;
        return true;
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
    agent.routeVersion = mesh_.version();
    // Spread over the updates by id, so followers that all set off together do not all search
    // again on the same one.
    agent.routeUpdate = updates_ - static_cast<std::uint64_t>(&agent - agents_.data()) % kRouteKeptUpdates;
    return true;
}

bool NavCrowd::MoveRouteEnd(dtCrowdAgent& ag, const float* targetPos, const dtQueryFilter* filter) {
    const dtPolyRef last = ag.corridor.getLastPoly();
    if (last != ag.targetRef || !ag.corridor.moveTargetPosition(targetPos, query_, filter) ||
        ag.corridor.getLastPoly() != last)
        return false;
    dtVcopy(ag.targetPos, targetPos);
    return true;
}

void NavCrowd::SetParams(int id, const NavAgentParams& params) {
    Agent* agent = Find(id);
    if (!agent) return;
    agent->params = params;
    CrowdOf(*agent).ApplyParams(agent->crowdIndex, params);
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

int NavCrowd::RegionOf(int id) const {
    const Agent* agent = Find(id);
    const dtCrowdAgent* ag = agent ? CrowdAgent(*agent) : nullptr;
    if (!ag || ag->state != DT_CROWDAGENT_STATE_WALKING) return -1;
    return regionMap_.RegionOf(ag->corridor.getFirstPoly());
}

float NavCrowd::remainingDistance(int id) const {
    const Agent* agent = Find(id);
    if (!agent) return 0.0f;
    if (!agent->remainingKnown) {
        agent->remaining = CrowdOf(*agent).Remaining(*agent);
        agent->remainingKnown = true;
    }
    return agent->remaining;
}

void NavCrowd::Regroup() {
    // Each region keeps the crowd its first agent (by id) is in where it can, so a bridge that
    // joins two islands moves only the agents of one of them.
    crowdOfRegion_.assign(static_cast<size_t>(regionMap_.count()), -1);
    std::fill(regionOfCrowd_.begin(), regionOfCrowd_.end(), -1);
    for (const Agent& agent : agents_) {
        if (!agent.used) continue;
        const dtCrowdAgent* ag = CrowdAgent(agent);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        const int region = regionMap_.RegionOf(ag->corridor.getFirstPoly());
        if (region < 0 || crowdOfRegion_[static_cast<size_t>(region)] >= 0 ||
            regionOfCrowd_[static_cast<size_t>(agent.crowd)] >= 0)
            continue;
        crowdOfRegion_[static_cast<size_t>(region)] = agent.crowd;
        regionOfCrowd_[static_cast<size_t>(agent.crowd)] = region;
    }
}

void NavCrowd::OnMeshChanged() {
    regionMap_.Build(*mesh_.detourMesh());
    Regroup();
    for (Agent& agent : agents_) {
        if (!agent.used) continue;
        dtCrowdAgent* ag = CrowdAgent(agent);
        agent.remainingKnown = false;
        if (ag->state != DT_CROWDAGENT_STATE_WALKING ||
            !query_->isValidPolyRef(ag->corridor.getFirstPoly(), CrowdOf(agent).filter())) {
            // The ground under it was rebuilt (or has just appeared): stand on the new polygons.
            const float vel[3] = {ag->vel[0], ag->vel[1], ag->vel[2]};
            if (PlaceOnMesh(agent, FromFloat3(ag->npos))) dtVcopy(CrowdAgent(agent)->vel, vel);
            continue;
        }
        MoveTo(agent, CrowdFor(ag->corridor.getFirstPoly(), agent.crowd));
        ag = CrowdAgent(agent);
        if (!agent.hasDestination) continue;
        const dtQueryFilter* filter = CrowdOf(agent).filter();
        const bool shortRoute = !agent.routed || ag->corridor.getLastPoly() != ag->targetRef;
        const bool broken = !query_->isValidPolyRef(ag->targetRef, filter) ||
                            !ag->corridor.isValid(ag->corridor.getPathCount(), query_, filter);
        if (shortRoute || broken) Route(agent);
    }
}

bool NavCrowd::Update(float dt, const std::function<void(int id)>& stepped) {
    if (dt <= 0.0f) return false;
    ++updates_;
    if (mesh_.version() != seenVersion_) {
        seenVersion_ = mesh_.version();
        OnMeshChanged();
    }
    std::vector<NavRegionCrowd*> busy;
    int total = 0, biggest = 0;
    for (const auto& crowd : crowds_) {
        if (crowd->count() == 0) continue;
        busy.push_back(crowd.get());
        total += crowd->count();
        biggest = std::max(biggest, crowd->count());
    }
    auto step = [&](NavRegionCrowd& crowd) {
        crowd.Step(dt, agents_);
        if (stepped)
            for (int id : crowd.ids())
                if (id >= 0) stepped(id);
    };
    // Waking a thread costs about as much as stepping a few dozen agents.
    if (busy.size() < 2 || workers_ == 0 || total - biggest < kAgentsWorthAThread) {
        for (NavRegionCrowd* crowd : busy) step(*crowd);
        return true;
    }
    // Each crowd touches only its own Detour crowd and query and its own agents' entries, and
    // the mesh is only read: they can step at the same time, in any order. The biggest go
    // first, so no thread is left with two big ones while others wait.
    std::stable_sort(busy.begin(), busy.end(), [](const NavRegionCrowd* a, const NavRegionCrowd* b) {
        return a->count() > b->count();
    });
    const int workers = std::min(workers_, static_cast<int>(busy.size()) - 1);
    if (!pool_ || pool_->workers() < workers) pool_ = std::make_unique<WorkerPool>(workers);
    pool_->Run(static_cast<int>(busy.size()), [&](int i) { step(*busy[static_cast<size_t>(i)]); });
    return true;
}

}  // namespace ember

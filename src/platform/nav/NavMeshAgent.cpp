/*
 * Forwards an agent's commands and questions to the crowd of the navigation system, which knows
 * the agent by agentId_. Enabling registers the component with its own world's system and
 * disabling unregisters it. system_ decides every call in between: while it is null, commands do
 * not reach a crowd and questions give resting values, such as zero velocity or the object's own
 * position as destination.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/nav/NavigationSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace ember {

EMBER_DEFINE_TYPE(NavMeshAgent)

void NavMeshAgent::Reflect(Reflector<NavMeshAgent>& r) {
    r.Field("speed", &NavMeshAgent::params, &NavAgentParams::speed)
        .Field("acceleration", &NavMeshAgent::params, &NavAgentParams::acceleration)
        .Field("angularSpeed", &NavMeshAgent::params, &NavAgentParams::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::params, &NavAgentParams::stoppingDistance)
        .Field("radius", &NavMeshAgent::params, &NavAgentParams::radius)
        .Field("height", &NavMeshAgent::params, &NavAgentParams::height)
        .Field("isStopped", &NavMeshAgent::stopped_);
}

void NavMeshAgent::OnEnable() {
    gameObject().world().System<NavigationSystem>().Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (system_) system_->Unregister(*this);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    return system_ && system_->crowd().SetDestination(agentId_, target);
}

void NavMeshAgent::ResetPath() {
    if (system_) system_->crowd().ResetPath(agentId_);
}

// The crowd has the last word on where the agent lands, so its position is read back instead of
// using the argument. writtenPosition_ is then read from the transform itself, so a later
// comparison sees exactly what the transform reports and does not take this move for someone
// else's.
void NavMeshAgent::Warp(Vec3 position) {
    if (!system_) return;
    system_->crowd().Warp(agentId_, position);
    transform().SetPosition(system_->crowd().position(agentId_));
    writtenPosition_ = transform().position();
}

// The flag is kept here even while the agent is off, so isStopped() still answers correctly then.
void NavMeshAgent::SetStopped(bool stopped) {
    stopped_ = stopped;
    if (system_) system_->crowd().SetStopped(agentId_, stopped);
}

float NavMeshAgent::remainingDistance() const {
    return system_ ? system_->crowd().remainingDistance(agentId_) : 0.0f;
}
Vec3 NavMeshAgent::velocity() const {
    return system_ ? system_->crowd().velocity(agentId_) : Vec3(0.0f);
}
Vec3 NavMeshAgent::destination() const {
    return system_ ? system_->crowd().destination(agentId_) : transform().position();
}
bool NavMeshAgent::hasPath() const {
    return system_ && system_->crowd().hasPath(agentId_);
}
NavPathStatus NavMeshAgent::pathStatus() const {
    return system_ ? system_->crowd().pathStatus(agentId_) : NavPathStatus::Invalid;
}
bool NavMeshAgent::isOnNavMesh() const {
    return system_ && system_->crowd().isOnNavMesh(agentId_);
}

}  // namespace ember

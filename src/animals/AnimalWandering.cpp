/*
 * Moves an animal between random points of the navigation mesh. Start looks up the agent and
 * borrows the animator of the Animal beside it. Update then drives or disables the agent depending
 * on canWalk and cpi, and asks RandomNavMeshLocation for a new goal when the last one is reached.
 */
#include "animals/AnimalWandering.h"

#include "animals/Animal.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace emberwood {

EMBER_DEFINE_TYPE(AnimalWandering)
void AnimalWandering::Reflect(ember::Reflector<AnimalWandering>& r) {
    r.Field("agent", &AnimalWandering::agent)
        .Field("speed", &AnimalWandering::speed)
        .Field("walkRadius", &AnimalWandering::walkRadius)
        .Field("canWalk", &AnimalWandering::canWalk)
        .Field("cpi", &AnimalWandering::cpi);
}

void AnimalWandering::Start() {
    agent = ember::Ref<ember::NavMeshAgent>(gameObject().GetComponent<ember::NavMeshAgent>());
    if (auto* animal = gameObject().GetComponent<Animal>()) walkAnimator = animal->animator;
}

void AnimalWandering::Update() {
    ember::NavMeshAgent* nav = agent.Get();
    if (canWalk) {
        // Returns before the agent is touched, so a speed or destination set by another script
        // stays in force.
        if (cpi) return;
        if (ember::Animator* anim = walkAnimator.Get()) anim->SetTrigger("Walk");
        if (!nav) return;
        nav->SetEnabled(true);
        nav->params.speed = speed;
        if (nav->remainingDistance() <= nav->params.stoppingDistance)
            nav->SetDestination(RandomNavMeshLocation());
    } else if (nav && nav->enabled()) {
        nav->SetEnabled(false);
    }
}

ember::Vec3 AnimalWandering::RandomNavMeshLocation() const {
    const ember::Vec3 here = transform().position();
    // With walkRadius 4 the raw point may be off the mesh, so it has to be snapped to it below.
    const ember::Vec3 p = here + gameObject().world().random().InsideUnitSphereVec() * walkRadius;
    ember::NavMeshHit hit;
    if (!ember::NavMesh::SamplePosition(p, hit, walkRadius, ember::NavMesh::WalkableArea)) return here;
    const ember::NavPath route =
        ember::NavMesh::CalculatePath(here, hit.position, ember::NavMesh::WalkableArea);
    // A partial route would end short of the sampled point, so only a complete one is accepted.
    if (route.status != ember::NavPathStatus::Complete) return here;
    return hit.position;
}

}  // namespace emberwood

/*
 * Passes game code's questions on to the navigation system of the current world. Each one goes
 * through CurrentSystem, which syncs the geometry first; with no world the answer is false or a
 * default value, which for a path means Invalid with no corners.
 */
#include "platform/nav/NavMesh.h"

#include "platform/nav/NavigationSystem.h"
#include "platform/scene/World.h"

namespace ember {

namespace {

NavigationSystem* CurrentSystem() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    NavigationSystem& system = world->System<NavigationSystem>();
    // Has to come before the pointer is handed out, since callers read from the system straight
    // away.
    system.SyncGeometry();
    return &system;
}

}  // namespace

bool NavMesh::SamplePosition(Vec3 point, NavMeshHit& hit, float maxDistance, int areaMask) {
    NavigationSystem* system = CurrentSystem();
    if (!system) return false;
    std::optional<NavMeshHit> found = system->mesh().SamplePosition(point, maxDistance, areaMask);
    if (!found) return false;
    hit = *found;
    return true;
}

NavPath NavMesh::CalculatePath(Vec3 from, Vec3 to, int areaMask) {
    NavigationSystem* system = CurrentSystem();
    return system ? system->mesh().CalculatePath(from, to, areaMask) : NavPath{};
}

NavDebugLines NavMesh::DebugLines() {
    NavigationSystem* system = CurrentSystem();
    return system ? system->DebugLines() : NavDebugLines{};
}

}  // namespace ember

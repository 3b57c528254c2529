#pragma once
// The world's navigation: bakes the mesh from the box colliders on walkable layers when a scene
// loads, rebuilds the tiles under any of them that is switched on or off (its object activated,
// the collider enabled, its layer changed, its object moved) before the agents step, and moves every enabled
// NavMeshAgent's object along its route.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/nav/NavAgentPoses.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavDebugLines.h"
#include "platform/nav/NavTileMesh.h"
#include "platform/scene/Ref.h"
#include "platform/scene/WorldSystem.h"

namespace ember {

class Component;
class GameObject;
class NavMeshAgent;
class World;

class NavigationSystem : public WorldSystem {
  public:
    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;

    void Navigate(float deltaTime) override;
    void OnSceneLoaded() override;
    void OnComponentAttached(Component& component) override;
    void OnLayerChanged(GameObject& object) override;

    // Forgets all walkable geometry and bakes it again from the scene as it is now.
    void Bake();
    // Looks for walkable geometry now rather than at the next step, rebuilding what changed.
    void SyncGeometry();

    NavTileMesh& mesh() { return mesh_; }
    NavCrowd& crowd() { return crowd_; }
    NavDebugLines DebugLines() const { return mesh_.DebugLines(); }

    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);

  private:
    struct Source {
        Ref<Component> component;
        std::uint64_t key = 0;        // the component's id
        std::uint64_t objectKey = 0;  // its object's
        int id = 0;
        bool readable = false;  // a trigger or a box whose fields cannot be read adds no ground
        bool active = false;
        Mat4 placed{1.0f};  // where its object was when its ground was last built
    };

    void Scan(std::vector<NavGeometry>* baked);
    void ScanTree(GameObject& object, std::vector<NavGeometry>* baked);
    void AddSource(Component& component, std::vector<NavGeometry>* baked);
    void AddNewSources();
    void WakeRelayered();
    void PruneDormant();
    bool SourceLive(const Component& component, std::uint32_t walkableMask) const;
    // What the push of an agent found, for its pull after the crowd step.
    struct Pushed {
        Vec3 position{0.0f};  // the object's, in the world
        Quat rotation{1, 0, 0, 0};
        float yaw = 0.0f;       // the object's heading
        float crowdYaw = 0.0f;  // the crowd's, before the step
        int parent = -1;        // the object's parent in poses_
    };
    void PushAgentState(NavMeshAgent& agent, Pushed& pushed);
    void PullAgentState(NavMeshAgent& agent, const Pushed& pushed) const;

    World& world_;
    NavTileMesh mesh_;
    NavCrowd crowd_;
    // Boxes on a walkable layer when last looked at, looked at every step; and the rest, which
    // nothing but a change of their object's layer can make walkable, looked at only then (and
    // now and then to forget those that were destroyed).
    std::vector<Source> sources_;
    std::vector<Source> dormant_;
    std::vector<std::uint64_t> relayered_;  // objects moved to another layer since the last step
    int stepsSincePrune_ = 0;
    std::unordered_set<std::uint64_t> sourceKeys_;  // their components' ids
    std::vector<NavMeshAgent*> agents_;             // enabled agents, in the order they joined
    std::vector<NavMeshAgent*> byId_;               // the agents by their id in the crowd (or null)
    std::vector<Pushed> pushed_;                    // by agent id, this step
    NavAgentPoses poses_;
    std::vector<Ref<Component>> attached_;  // boxes added since the last look, not yet sources
    bool baked_ = false;
    int nextSourceId_ = 1;
};

}  // namespace ember

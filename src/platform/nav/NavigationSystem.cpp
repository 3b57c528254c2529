#include "platform/nav/NavigationSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/nav/NavColliderReader.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/sceneio/Settings.h"

namespace ember {

namespace {

float YawOf(Quat rotation) {
    const Vec3 f = rotation * Vec3(0, 0, 1);
    if (f.x * f.x + f.z * f.z < 1e-8f) return 0.0f;
    return std::atan2(f.x, f.z) * math::kRad2Deg;
}

// The same rotation to the bit, so the same heading: a rotation of -0 is not one of +0 here.
bool SameBits(const Quat& a, const Quat& b) {
    return std::memcmp(&a, &b, sizeof(Quat)) == 0;
}

// Whether the walkable layers (a mask, one bit a layer) include `layer`.
bool OnWalkableLayer(int layer, std::uint32_t walkable) {
    return layer >= 0 && layer < 32 && (walkable >> layer & 1u);
}

}  // namespace

NavigationSystem::NavigationSystem(World& world) : world_(world), mesh_(), crowd_(mesh_) {}

NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* agent : agents_) {
        agent->system_ = nullptr;
        agent->agentId_ = -1;
    }
}

bool NavigationSystem::SourceLive(const Component& component, std::uint32_t walkable) const {
    const GameObject& object = component.gameObject();
    // The layer first: most boxes (crates, meat, walls) are on no walkable layer, and that is
    // the cheapest thing to read.
    if (!OnWalkableLayer(object.layer(), walkable)) return false;
    if (component.IsDestroyed() || object.IsDestroyed() || object.IsTemplate() || !object.activeInHierarchy())
        return false;
    if (component.IsBehaviour() && !static_cast<const Behaviour&>(component).enabled()) return false;
    return true;
}

void NavigationSystem::AddSource(Component& c, std::vector<NavGeometry>* baked) {
    if (!sourceKeys_.insert(c.Id().Key()).second) return;
    Source source;
    source.component = Ref<Component>(&c);
    source.key = c.Id().Key();
    source.objectKey = c.gameObject().Id().Key();
    source.id = nextSourceId_++;
    std::optional<NavGeometry> geometry = NavColliderReader::Read(c, source.id);
    source.readable = geometry.has_value();
    source.active = source.readable && SourceLive(c, Settings::Active().WalkableMask());
    source.placed = c.gameObject().transform().LocalToWorld();
    if (geometry) {
        geometry->active = source.active;
        if (baked)
            baked->push_back(*geometry);
        else
            mesh_.Add(*geometry);
    }
    sources_.push_back(source);
}

void NavigationSystem::ScanTree(GameObject& object, std::vector<NavGeometry>* baked) {
    if (object.IsTemplate()) return;
    for (const auto& c : object.Components())
        if (NavColliderReader::IsBox(*c)) AddSource(*c, baked);
    for (GameObject* child : object.transform().Children()) ScanTree(*child, baked);
}

void NavigationSystem::Scan(std::vector<NavGeometry>* baked) {
    for (GameObject* root : world_.Roots()) ScanTree(*root, baked);
}

void NavigationSystem::OnComponentAttached(Component& component) {
    // Most new objects (arrows, meat, money) bring no box; a cloned bridge or island does.
    if (NavColliderReader::IsBox(component)) attached_.push_back(Ref<Component>(&component));
}

void NavigationSystem::OnLayerChanged(GameObject& object) {
    relayered_.push_back(object.Id().Key());
}

void NavigationSystem::WakeRelayered() {
    std::sort(relayered_.begin(), relayered_.end());
    for (std::size_t i = 0; i < dormant_.size();) {
        if (std::binary_search(relayered_.begin(), relayered_.end(), dormant_[i].objectKey)) {
            sources_.push_back(std::move(dormant_[i]));
            if (i + 1 < dormant_.size()) dormant_[i] = std::move(dormant_.back());
            dormant_.pop_back();
        } else {
            ++i;
        }
    }
    relayered_.clear();
}

void NavigationSystem::PruneDormant() {
    for (std::size_t i = 0; i < dormant_.size();) {
        if (dormant_[i].component.Get()) {
            ++i;
            continue;
        }
        mesh_.Remove(dormant_[i].id);
        sourceKeys_.erase(dormant_[i].key);
        if (i + 1 < dormant_.size()) dormant_[i] = std::move(dormant_.back());
        dormant_.pop_back();
    }
}

void NavigationSystem::AddNewSources() {
    std::vector<Ref<Component>> attached = std::move(attached_);
    attached_.clear();
    for (const Ref<Component>& ref : attached) {
        Component* c = ref.Get();
        // Gone again, or part of a template (a prefab's original, never walked on).
        if (!c || c->gameObject().IsTemplate() || c->gameObject().IsDestroyed()) continue;
        AddSource(*c, nullptr);
    }
}

void NavigationSystem::Bake() {
    sources_.clear();
    dormant_.clear();
    relayered_.clear();
    sourceKeys_.clear();
    attached_.clear();
    std::vector<NavGeometry> geometry;
    Scan(&geometry);
    mesh_.Bake(geometry);
    baked_ = true;
}

void NavigationSystem::OnSceneLoaded() {
    Bake();
}

void NavigationSystem::SyncGeometry() {
    if (!baked_) {
        Bake();
        return;
    }
    // New objects may bring walkable colliders (a cloned bridge): only those are looked at.
    if (!attached_.empty()) AddNewSources();
    if (!relayered_.empty()) WakeRelayered();
    if (++stepsSincePrune_ >= 256) {
        stepsSincePrune_ = 0;
        PruneDormant();
    }
    const std::uint32_t walkable = Settings::Active().WalkableMask();
    for (std::size_t i = 0; i < sources_.size();) {
        Source& s = sources_[i];
        Component* c = s.component.Get();
        if (!c) {
            mesh_.Remove(s.id);
            sourceKeys_.erase(s.key);
            if (i + 1 < sources_.size()) s = std::move(sources_.back());
            sources_.pop_back();
            continue;
        }
        if (!s.readable || !OnWalkableLayer(c->gameObject().layer(), walkable)) {
            // A trigger, a box whose size cannot be read, or off the walkable layers: no ground
            // until its object changes layer.
            if (s.active) mesh_.SetActive(s.id, false);
            s.active = false;
            dormant_.push_back(std::move(s));
            if (i + 1 < sources_.size()) s = std::move(sources_.back());
            sources_.pop_back();
            continue;
        }
        ++i;
        const bool live = SourceLive(*c, walkable);
        if (live) {
            // Switched on, or moved while on: build its ground where it stands now.
            const Mat4 placed = c->gameObject().transform().LocalToWorld();
            if (!s.active || placed != s.placed) {
                s.placed = placed;
                if (std::optional<NavGeometry> g = NavColliderReader::Read(*c, s.id)) mesh_.Add(*g);
            }
        } else if (s.active) {
            mesh_.SetActive(s.id, false);
        }
        s.active = live;
    }
    // Most boxes go dormant at the first look: the list gives back the room they took.
    if (sources_.capacity() > 2 * sources_.size() + 64) sources_.shrink_to_fit();
}

void NavigationSystem::Register(NavMeshAgent& agent) {
    if (agent.agentId_ >= 0) return;
    Transform& t = agent.transform();
    agent.system_ = this;
    agent.agentId_ = crowd_.Add(agent.params, t.position(), YawOf(t.rotation()));
    if (agent.agentId_ < 0) {
        agent.system_ = nullptr;
        return;
    }
    crowd_.SetStopped(agent.agentId_, agent.stopped_);
    if (crowd_.isOnNavMesh(agent.agentId_)) t.SetPosition(crowd_.position(agent.agentId_));
    agent.writtenPosition_ = t.position();
    agent.writtenRotation_ = t.rotation();
    agent.writtenYaw_ = YawOf(agent.writtenRotation_);
    agents_.push_back(&agent);
    if (byId_.size() <= static_cast<size_t>(agent.agentId_))
        byId_.resize(static_cast<size_t>(agent.agentId_) + 1);
    byId_[static_cast<size_t>(agent.agentId_)] = &agent;
    poses_.AddAgentObject(t);
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
    if (agent.agentId_ >= 0) {
        crowd_.Remove(agent.agentId_);
        byId_[static_cast<size_t>(agent.agentId_)] = nullptr;
        poses_.RemoveAgentObject(agent.transform());
    }
    agent.agentId_ = -1;
    agent.system_ = nullptr;
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavigationSystem::PushAgentState(NavMeshAgent& agent, Pushed& pushed) {
    const int id = agent.agentId_;
    if (!(agent.params == crowd_.params(id))) crowd_.SetParams(id, agent.params);
    // Something other than the agent moved or turned the object since the last step.
    const Transform& t = agent.transform();
    pushed.parent = poses_.Find(t);
    pushed.position = poses_.Position(t, pushed.parent);
    if (math::Distance(pushed.position, agent.writtenPosition_) > 1e-4f) crowd_.Warp(id, pushed.position);
    pushed.rotation = poses_.Rotation(t, pushed.parent);
    pushed.yaw =
        SameBits(pushed.rotation, agent.writtenRotation_) ? agent.writtenYaw_ : YawOf(pushed.rotation);
    if (std::abs(math::DeltaAngle(pushed.yaw, agent.writtenYaw_)) > 1e-3f) crowd_.SetYaw(id, pushed.yaw);
    pushed.crowdYaw = crowd_.yaw(id);
}

void NavigationSystem::PullAgentState(NavMeshAgent& agent, const Pushed& pushed) const {
    const int id = agent.agentId_;
    Transform& t = agent.transform();
    // Pulling an agent higher up the same hierarchy, or on the same object, may have moved
    // this one since the push: then it is read afresh.
    const bool asPushed = poses_.independent();
    Vec3 position = asPushed ? pushed.position : poses_.Position(t, pushed.parent);
    if (crowd_.isOnNavMesh(id)) {
        const Vec3 p = crowd_.position(id);
        if (p != position) {
            poses_.SetPosition(t, pushed.parent, p);
            position = poses_.Position(t, pushed.parent);
        }
    }
    // Only an agent that turned writes its heading, so a look-at on a standing agent holds.
    const float yaw = crowd_.yaw(id);
    Quat rotation = pushed.rotation;
    if (yaw != pushed.crowdYaw) {
        poses_.SetRotation(t, pushed.parent, math::AngleAxis(yaw, math::Up));
        rotation = poses_.Rotation(t, pushed.parent);
    } else if (!asPushed) {
        rotation = poses_.Rotation(t, pushed.parent);
    }
    agent.writtenPosition_ = position;
    agent.writtenRotation_ = rotation;
    agent.writtenYaw_ = SameBits(rotation, pushed.rotation) ? pushed.yaw : YawOf(rotation);
}

void NavigationSystem::Navigate(float deltaTime) {
    SyncGeometry();
    poses_.BeginStep();
    pushed_.resize(byId_.size());
    for (NavMeshAgent* agent : agents_) PushAgentState(*agent, pushed_[static_cast<size_t>(agent->agentId_)]);
    // Writing a transform runs no game code, so the list cannot change while agents are pulled.
    // Where every agent's object is its own and none is below another agent, writing one moves
    // no other and reads nothing another writes: each crowd's agents are pulled on the thread
    // that stepped it as soon as it has, while other crowds still step.
    bool pulled = false;
    if (poses_.independent()) {
        pulled = crowd_.Update(deltaTime, [this](int id) {
            const auto i = static_cast<size_t>(id);
            if (i < byId_.size() && byId_[i]) PullAgentState(*byId_[i], pushed_[i]);
        });
    } else {
        crowd_.Update(deltaTime);
    }
    if (!pulled)
        for (NavMeshAgent* agent : agents_)
            PullAgentState(*agent, pushed_[static_cast<size_t>(agent->agentId_)]);
}

}  // namespace ember

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/math/Math.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/BehaviourPhaseList.h"
#include "platform/scene/Clock.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectTable.h"
#include "platform/scene/Random.h"
#include "platform/scene/WorldSystem.h"

namespace ember {

class Behaviour;
class TweenService;

// The running game: every object of the scene and its templates, the clocks, the seeded random
// generator, the routine scheduler, the tween service and the subsystems. One world is current
// at a time; game code reaches it through the static helpers (Instantiate, Destroy, Time, ...).
class World {
  public:
    explicit World(std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull() { return current_; }

    // --- objects ---------------------------------------------------------------------------
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Deep copy of `original`. References from inside the copied tree into itself point into the
    // clone; all others stay. Active behaviours get Awake then OnEnable before this returns.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    void Destroy(GameObject* object, float delaySeconds = 0);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);
    // A template is never active and never found by searches; it is only cloned.
    void MakeTemplate(GameObject* root);

    template <class T>
    std::vector<T*> FindObjectsOfType() {
        std::vector<T*> out;
        for (GameObject* root : roots_)
            for (T* t : root->GetComponentsInChildren<T>(false))
                if (!IsBehaviourDisabled(t)) out.push_back(t);
        return out;
    }
    template <class T>
    T* FindObjectOfType() {
        auto all = FindObjectsOfType<T>();
        return all.empty() ? nullptr : all.front();
    }
    GameObject* Find(const std::string& path) const;  // active objects only, "Root/Child"
    const std::vector<GameObject*>& Roots() const { return roots_; }
    std::size_t ObjectCount() const { return objects_.size(); }
    Object* FindLive(ObjectId id) const { return table_.Find(id); }
    // A hint for walks over many objects: starts loading what FindLive(id) reads.
    void PrefetchLive(ObjectId id) const { table_.Prefetch(id); }

    // --- scenes ----------------------------------------------------------------------------
    using SceneLoader = std::function<bool(World&, int index)>;
    void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
    void SetSceneCount(int count) { sceneCount_ = count; }
    int sceneCount() const { return sceneCount_; }
    // Takes effect at the end of the frame.
    void LoadScene(int index);
    // Unloads the current scene (keeping DontDestroyOnLoad objects) and loads index now.
    bool LoadSceneNow(int index);
    int activeSceneIndex() const { return activeScene_; }
    bool sceneLoadFailed() const { return sceneLoadFailed_; }
    // Loaders build whole trees between these two calls without any handler running, then hand
    // the new roots to ActivateLoadedRoots: Awake/OnEnable in scene order.
    void BeginConstruction() { ++lifecycleSuspended_; }
    void EndConstruction() { --lifecycleSuspended_; }
    void ActivateLoadedRoots(const std::vector<GameObject*>& roots);
    // Templates loaded from prefab files, by prefab name; they live as long as the world.
    std::unordered_map<std::string, ObjectId>& prefabTemplates() { return prefabTemplates_; }

    // --- the frame -------------------------------------------------------------------------
    void Step(double realDeltaSeconds);
    void RunFrames(int frames, double realDeltaSeconds = 1.0 / 60.0);
    std::function<void()> renderHook;  // the window's draw, between camera and end of frame
    int targetFrameRate = -1;
    bool quitRequested = false;
    // Escape quits the window unless the scene gives the key a meaning of its own (a settings
    // panel that opens on it and quits from a button).
    bool sceneHandlesEscape = false;

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    TweenService& tweens() { return *tweens_; }

    template <class T>
    T& System() {
        auto it = systemsByType_.find(typeid(T));
        if (it != systemsByType_.end()) return static_cast<T&>(*it->second);
        auto system = std::make_unique<T>(*this);
        T& ref = *system;
        systemsByType_[typeid(T)] = system.get();
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        auto it = systemsByType_.find(typeid(T));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // A fingerprint of everything that moves: equal for two runs with one seed and fixed step.
    std::uint64_t StateHash() const;

  private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;

    template <class T>
    static bool IsBehaviourDisabled(T* t);
    GameObject* NewObject(std::string name);
    void Register(Object* object) { table_.Add(object); }
    void OnComponentAttached(GameObject& owner, Component& c);
    void OnLayerChanged(GameObject& object);
    void ActivateTree(GameObject& object);
    void DeactivateTree(GameObject& object);
    void EnableBehaviour(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void QueueStart(Behaviour& b);
    // Called where b may have become due (enabled, active and started): the phase lists of the
    // handlers it has take it in.
    void BecameDue(Behaviour& b);
    void RunPhase(BehaviourPhaseList& list);
    void WalkSceneOrder();
    void DestroyTree(GameObject& object);
    void FreeObject(GameObject* object);
    std::unique_ptr<GameObject> Release(GameObject* object);  // out of the world's list
    void RemoveFromRoots(GameObject* object);
    void OrderChanged() { orderDirty_ = true; }
    // Adds `delta` to the count of phased behaviours of `object` and of everything above it.
    static void CountPhased(GameObject* object, std::int64_t delta);
    void RunStarts();
    void UnloadScene();
    void FreePending();
    GameObject* CloneTree(const GameObject& original, Transform* parent,
                          std::unordered_map<std::uint64_t, ObjectId>& remap);

    static World* current_;

    ObjectTable table_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // every live object; index kept in slotInWorld_
    std::vector<GameObject*> roots_;
    std::vector<std::unique_ptr<GameObject>> pendingFree_;
    std::vector<std::unique_ptr<Component>> pendingFreeComponents_;
    std::vector<std::pair<ObjectId, double>> delayedDestroys_;
    // Scene order of the behaviours with per-frame handlers, walked again at the start of a phase
    // when objects were created, destroyed or moved in the tree since the last walk.
    bool orderDirty_ = true;
    std::uint32_t orderWalk_ = 0;
    BehaviourPhaseList fixedUpdates_{FramePhase::FixedUpdate};
    BehaviourPhaseList updates_{FramePhase::Update};
    BehaviourPhaseList lateUpdates_{FramePhase::LateUpdate};
    std::vector<std::pair<ObjectId, Behaviour*>> startQueue_;
    int lifecycleSuspended_ = 0;

    Clock clock_;
    Random random_;
    double fixedAccumulator_ = 0;
    RoutineScheduler routines_;
    std::unique_ptr<TweenService> tweens_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::unordered_map<std::type_index, WorldSystem*> systemsByType_;

    std::unordered_map<std::string, ObjectId> prefabTemplates_;
    SceneLoader sceneLoader_;
    int sceneCount_ = 0;
    int activeScene_ = -1;
    int requestedScene_ = -1;
    bool sceneLoadFailed_ = false;
};

template <class T>
bool World::IsBehaviourDisabled(T* t) {
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        return !static_cast<Behaviour*>(t)->enabled();
    } else {
        return false;
    }
}

// The forms game code uses, all on the current world.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject* object, float delaySeconds = 0);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);
void DontDestroyOnLoad(GameObject* object);
template <class T>
std::vector<T*> FindObjectsOfType() {
    return World::Current().FindObjectsOfType<T>();
}
template <class T>
T* FindObjectOfType() {
    return World::Current().FindObjectOfType<T>();
}

}  // namespace ember

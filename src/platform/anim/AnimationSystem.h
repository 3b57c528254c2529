#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/scene/ObjectId.h"
#include "platform/scene/WorldSystem.h"

namespace ember {

class Animator;
class WorkerPool;

// Advances every enabled animator once per frame, after the tweens, in the order they were
// enabled. Animators join in OnEnable and leave in OnDisable.
//
// The poses of long runs of animators are worked out on a few threads of the system's own: a
// run ends before any animator whose step must stay on the game thread (it reaches animation
// events, which call game code, or it binds its set first) or that poses an object another
// animator poses too. Those step on the game thread in their turn, so everything happens in
// the order it would on one thread, with the same results.
class AnimationSystem : public WorldSystem {
  public:
    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    std::size_t Count() const { return count_; }
    // An animator bound its set: which objects are posed by more than one is asked again.
    void TargetsChanged() { targetsChanged_ = true; }

    // Threads besides the game thread's (0: every pose on the game thread).
    void SetWorkerThreads(int workers);
    int workerThreads() const { return workers_; }

    void Animate(float deltaTime) override;

  private:
    struct Entry {
        Animator* animator;
        ObjectId id;
        bool sharesTargets = false;  // poses an object that another animator poses too
    };
    Animator* LiveAt(std::size_t i) const;  // the entry's animator, if it is still there
    void MarkSharedTargets();
    void PoseSpan(std::size_t begin, std::size_t end, float deltaTime) const;

    World& world_;
    std::vector<Entry> entries_;
    std::size_t count_ = 0;
    bool holes_ = false;
    bool targetsChanged_ = false;
    int workers_ = 0;
    std::unique_ptr<WorkerPool> pool_;  // started by the first run long enough to share out
    std::vector<Animator*> run_;        // the animators of the run being posed, from its start
};

}  // namespace ember

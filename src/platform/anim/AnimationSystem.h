#pragma once
#include <cstddef>
#include <vector>

#include "platform/scene/ObjectId.h"
#include "platform/scene/WorldSystem.h"

namespace ember {

class Animator;

// Advances every enabled animator once per frame, after the tweens, in the order they were
// enabled. Animators join in OnEnable and leave in OnDisable.
class AnimationSystem : public WorldSystem {
  public:
    explicit AnimationSystem(World& world) : world_(world) {}

    void Add(Animator& animator);
    void Remove(Animator& animator);
    std::size_t Count() const { return count_; }

    void Animate(float deltaTime) override;

  private:
    Animator* LiveAt(std::size_t i) const;  // the entry's animator, if it is still there
    struct Entry {
        Animator* animator;
        ObjectId id;
    };
    World& world_;
    std::vector<Entry> entries_;
    std::size_t count_ = 0;
    bool holes_ = false;
};

}  // namespace ember

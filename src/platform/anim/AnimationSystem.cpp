#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/scene/World.h"

namespace ember {

void AnimationSystem::Add(Animator& animator) {
    for (const Entry& e : entries_)
        if (e.animator == &animator) return;
    entries_.push_back({&animator, animator.Id()});
    ++count_;
}

void AnimationSystem::Remove(Animator& animator) {
    for (Entry& e : entries_)
        if (e.animator == &animator) {
            // Left as a hole while a step may be walking the list; swept afterwards.
            e.animator = nullptr;
            holes_ = true;
            --count_;
            return;
        }
}

void AnimationSystem::Animate(float deltaTime) {
    // Animators enabled by an animation event start with the next frame.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = entries_[i].animator;
        if (a && world_.FindLive(entries_[i].id) == a && a->isActiveAndEnabled()) a->Advance(deltaTime);
    }
    if (holes_) {
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.animator; }),
            entries_.end());
        holes_ = false;
    }
}

}  // namespace ember

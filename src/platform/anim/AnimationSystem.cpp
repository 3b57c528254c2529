#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/math/Prefetch.h"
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

Animator* AnimationSystem::LiveAt(std::size_t i) const {
    Animator* a = entries_[i].animator;
    return a && world_.FindLive(entries_[i].id) == a ? a : nullptr;
}

void AnimationSystem::Animate(float deltaTime) {
    // Animators enabled by an animation event start with the next frame.
    const std::size_t n = entries_.size();
    // Thousands of animators, their tables and the objects they pose lie all over memory: each
    // is asked to start loading what its step reads a few steps before it runs, the loads that
    // depend on earlier ones a little later (entry slot and animator, then the animator's
    // tables, then its targets' slots, then the targets themselves).
    constexpr std::size_t kSlot = 8, kTables = 6, kTargetSlots = 4, kTargets = 2;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kSlot < n) {
            world_.PrefetchLive(entries_[i + kSlot].id);
            if (const Animator* next = entries_[i + kSlot].animator) PrefetchRange(next, sizeof(Animator));
        }
        if (i + kTables < n)
            if (const Animator* ahead = LiveAt(i + kTables)) ahead->PrefetchTables();
        if (i + kTargetSlots < n)
            if (const Animator* ahead = LiveAt(i + kTargetSlots)) ahead->PrefetchTargetSlots(world_);
        if (i + kTargets < n)
            if (const Animator* ahead = LiveAt(i + kTargets)) ahead->PrefetchTargets(world_);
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

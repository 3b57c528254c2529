#include "platform/anim/AnimationSystem.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "platform/anim/Animator.h"
#include "platform/jobs/WorkerPool.h"
#include "platform/math/Prefetch.h"
#include "platform/scene/World.h"

namespace ember {

namespace {

// Waking the threads costs about as much as posing a few dozen animators: shorter runs are
// posed on the game thread.
constexpr std::size_t kAnimatorsWorthAThread = 128;
// Animators a thread takes at a time: few enough that the threads finish together.
constexpr std::size_t kAnimatorsPerTask = 32;
constexpr int kMaxWorkers = 3;

}  // namespace

AnimationSystem::AnimationSystem(World& world) : world_(world), workers_(WorkerPool::Spare(kMaxWorkers)) {}

AnimationSystem::~AnimationSystem() = default;

void AnimationSystem::SetWorkerThreads(int workers) {
    workers = std::max(workers, 0);
    if (workers == workers_) return;
    workers_ = workers;
    pool_.reset();
}

void AnimationSystem::Add(Animator& animator) {
    for (const Entry& e : entries_)
        if (e.animator == &animator) return;
    entries_.push_back({&animator, animator.Id()});
    ++count_;
    targetsChanged_ = true;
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

void AnimationSystem::MarkSharedTargets() {
    targetsChanged_ = false;
    std::unordered_map<std::uint64_t, std::size_t> poser;  // object -> the first entry posing it
    for (Entry& e : entries_) e.sharesTargets = false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Animator* a = LiveAt(i);
        if (!a) continue;
        a->ForEachTarget([&](ObjectId target) {
            auto [it, first] = poser.try_emplace(target.Key(), i);
            if (!first && it->second != i)
                entries_[it->second].sharesTargets = entries_[i].sharesTargets = true;
        });
    }
}

void AnimationSystem::Animate(float deltaTime) {
    if (targetsChanged_) MarkSharedTargets();
    // Animators enabled by an animation event start with the next frame.
    const std::size_t n = entries_.size();
    run_.resize(n);  // never reallocated while the threads read it
    const std::function<void(int)> poseTask = [this, deltaTime](int task) {
        const std::size_t begin = static_cast<std::size_t>(task) * kAnimatorsPerTask;
        PoseSpan(begin, begin + kAnimatorsPerTask, deltaTime);
    };
    std::size_t i = 0;
    while (i < n) {
        // The run of animators from i that can be posed together, up to the first that steps
        // on the game thread. Game code runs only at the end of a run, so what is seen here
        // still holds when the run is posed. Every animator of the run poses objects no other
        // animator poses: they may be posed at the same time, in any order. Once the run is
        // long enough to share out, each full task goes to the threads as soon as it is found,
        // so they pose while the game thread looks for the rest.
        std::size_t size = 0;
        bool shared = false;
        std::size_t stop = i;
        for (; stop < n; ++stop) {
            constexpr std::size_t kSlot = 8, kObject = 4;
            if (stop + kSlot < n) {
                world_.PrefetchLive(entries_[stop + kSlot].id);
                if (const Animator* next = entries_[stop + kSlot].animator)
                    PrefetchRange(next, sizeof(Animator));
            }
            if (stop + kObject < n)
                if (const Animator* ahead = LiveAt(stop + kObject)) __builtin_prefetch(&ahead->gameObject());
            Animator* a = LiveAt(stop);
            if (!a || !a->isActiveAndEnabled()) continue;
            if (entries_[stop].sharesTargets || a->NeedsGameThread(deltaTime)) break;
            run_[size++] = a;
            if (size % kAnimatorsPerTask == 0 && size >= kAnimatorsWorthAThread && workers_ > 0) {
                if (!shared) {
                    if (!pool_) pool_ = std::make_unique<WorkerPool>(workers_);
                    pool_->Begin(poseTask);
                    shared = true;
                }
                pool_->Ready(static_cast<int>(size / kAnimatorsPerTask));
            }
        }
        if (shared) {
            PoseSpan(size - size % kAnimatorsPerTask, size, deltaTime);  // the part of a task left over
            pool_->Finish();
        } else {
            PoseSpan(0, size, deltaTime);
        }
        if (stop < n) entries_[stop].animator->Advance(deltaTime);
        i = stop + 1;
    }
    if (holes_) {
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.animator; }),
            entries_.end());
        holes_ = false;
    }
}

void AnimationSystem::PoseSpan(std::size_t begin, std::size_t end, float deltaTime) const {
    // Thousands of animators, their tables and the objects they pose lie all over memory: each
    // is asked to start loading what its step reads a few steps before it runs, the loads that
    // depend on earlier ones a little later (the animator's tables, then its targets' slots,
    // then the targets themselves).
    constexpr std::size_t kTables = 6, kTargetSlots = 4, kTargets = 2;
    for (std::size_t i = begin; i < end; ++i) {
        if (i + kTables < end) run_[i + kTables]->PrefetchTables();
        if (i + kTargetSlots < end) run_[i + kTargetSlots]->PrefetchTargetSlots(world_);
        if (i + kTargets < end) run_[i + kTargets]->PrefetchTargets(world_);
        run_[i]->PoseStep(deltaTime);
    }
}

}  // namespace ember

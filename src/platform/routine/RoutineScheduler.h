#pragma once
#include <cstdint>
#include <queue>
#include <unordered_map>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/scene/ObjectId.h"

namespace ember {

// Runs routines: keeps each suspended one in the list for what it waits on, resumes it in the
// phase of the frame that its wait belongs to, and ends routines with their owners. Timed waits
// sit in heaps ordered by due time, so routines that are not due cost nothing in a frame.
class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. ownerObject is the game object whose
    // deactivation or destruction ends it; ownerBehaviour the behaviour that started it.
    RoutineHandle Start(Routine routine, ObjectId ownerObject, ObjectId ownerBehaviour);
    void Stop(RoutineHandle handle);
    void StopOwnedByObject(ObjectId ownerObject);
    void StopOwnedByBehaviour(ObjectId ownerBehaviour);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const { return live_; }
    // What is waiting, for World::StateHash: each live routine's owner and wait, and when the
    // timed ones are due.
    std::uint64_t StateHash() const;

    // Frame phases. `frame` is the frame counter, `gameTime` and `realTime` the clocks now.
    void BeginFrame(int frame, double gameTime, double realTime);
    void RunFramePhase();
    void RunFixedPhase();
    void RunEndOfFramePhase();

    // Called from awaiters.
    void Suspend(std::uint32_t slot, RoutineWait wait);
    // False when the child has already finished: the parent then goes straight on.
    bool WaitChild(std::uint32_t slot, RoutineHandle child);

  private:
    struct Slot {
        Routine::Handle handle;
        std::uint32_t generation = 1;
        bool live = false;
        int running = 0;  // >0 while its body is executing (possibly nested)
        bool stopRequested = false;
        ObjectId ownerObject;
        ObjectId ownerBehaviour;
        RoutineWait::Kind waitKind = RoutineWait::Kind::NextFrame;
        int queuedFrame = 0;
        std::function<bool()> predicate;
        std::vector<RoutineHandle> waiters;  // parents waiting for this routine to finish
    };
    struct Timed {
        double due;
        std::uint64_t order;  // ties resume in the order they started waiting
        RoutineHandle routine;
        int queuedFrame;
        bool operator>(const Timed& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    using TimerHeap = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;

    Slot* Live(RoutineHandle h);
    const Slot* Live(RoutineHandle h) const;
    RoutineHandle HandleOf(std::uint32_t slot) const { return {slot, slots_[slot].generation}; }
    void Resume(RoutineHandle h);
    void Destroy(std::uint32_t slot);
    void ForgetOwner(RoutineHandle routine, ObjectId owner);
    void RunTimers(TimerHeap& heap, double now);
    void RunList(std::vector<RoutineHandle>& list, bool queuedThisFrameToo);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
    std::uint64_t order_ = 0;
    int frame_ = 0;
    double gameTime_ = 0, realTime_ = 0;

    TimerHeap gameTimers_, realTimers_;
    std::vector<RoutineHandle> nextFrame_, endOfFrame_, fixedStep_, predicates_;
    std::unordered_map<std::uint64_t, std::vector<RoutineHandle>> byObject_;
};

}  // namespace ember

/*
 * Runs coroutines that are kept in reusable slots and named by slot and generation. Start resumes
 * a routine at once; its next wait calls Suspend or WaitChild, which records what it waits for,
 * and a later phase resumes it. BeginFrame must set the frame number and clocks before the phases
 * run, and the number must grow, because waits begun in the current frame are held back by
 * comparing with it. Stopping leaves stale handles in the queues, and Live filters them out when
 * they come up.
 */
#include "platform/routine/RoutineScheduler.h"

#include <algorithm>
#include <cmath>

#include "platform/math/StateHasher.h"

namespace ember {

namespace {
// Timed waits compare against accumulated frame clocks; a small tolerance keeps "1 s at 60
// frames per second" on frame 60 rather than 61.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

// A handle of generation 1 finds nothing once its slot has moved on to 2. The pointer holds only
// until slots_ grows, so it is looked up again after running foreign code.
RoutineScheduler::Slot* RoutineScheduler::Live(RoutineHandle h) {
    if (h.IsNone() || h.slot >= slots_.size()) return nullptr;
    Slot& s = slots_[h.slot];
    return s.live && s.generation == h.generation ? &s : nullptr;
}

const RoutineScheduler::Slot* RoutineScheduler::Live(RoutineHandle h) const {
    return const_cast<RoutineScheduler*>(this)->Live(h);
}

// A routine stopped from within its own body already reads as not running, though its slot is
// still live.
bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    const Slot* s = Live(h);
    return s && !s->stopRequested;
}

// Takes the coroutine over from `routine`. If it finishes before its first wait, the returned
// handle is already stale, and awaiting it goes straight on.
RoutineHandle RoutineScheduler::Start(Routine routine, ObjectId ownerObject, ObjectId ownerBehaviour) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.handle = h;
    s.live = true;
    s.running = 0;
    s.stopRequested = false;
    s.ownerObject = ownerObject;
    s.ownerBehaviour = ownerBehaviour;
    s.predicate = nullptr;
    s.waiters.clear();
    h.promise().scheduler = this;
    h.promise().slot = index;
    ++live_;
    RoutineHandle handle = HandleOf(index);
    // Must precede Resume: a routine that ends at once has to find its entry here to remove it.
    if (!ownerObject.IsNone()) byObject_[ownerObject.Key()].push_back(handle);
    Resume(handle);
    return handle;
}

void RoutineScheduler::Resume(RoutineHandle handle) {
    Slot* s = Live(handle);
    if (!s || s->stopRequested) return;
    Routine::Handle h = s->handle;
    // Marks the body as being on the stack, so that a Destroy from inside it merely requests the
    // stop instead of freeing a running frame.
    ++s->running;
    h.resume();
    // The body may have started routines: slots_ can have grown, so look the slot up again.
    Slot& after = slots_[handle.slot];
    --after.running;
    if (after.running > 0) return;
    if (h.done()) {
        Destroy(handle.slot);
    } else if (after.stopRequested) {
        Destroy(handle.slot);
    }
}

void RoutineScheduler::Destroy(std::uint32_t slot) {
    Slot& s = slots_[slot];
    if (!s.live) return;
    if (s.running > 0) {
        // Still executing further up the stack: it is torn down when control comes back.
        s.stopRequested = true;
        return;
    }
    // Taken before the generation goes up, since ForgetOwner searches for the handle as it was
    // stored.
    RoutineHandle me = HandleOf(slot);
    ForgetOwner(me, s.ownerObject);
    Routine::Handle h = s.handle;
    std::vector<RoutineHandle> waiters = std::move(s.waiters);
    s.handle = {};
    s.live = false;
    s.predicate = nullptr;
    // Makes old handles stale. On overflow 4294967295 wraps to 0, which means "none", so it
    // becomes 1.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(slot);
    --live_;
    h.destroy();  // runs destructors of the routine's locals; they see the slot as gone
    // A parent waiting on a routine goes on in the next frame, whether it finished or stopped.
    for (RoutineHandle parent : waiters) {
        // The parent may have been stopped meanwhile. Stamping the current frame keeps RunList
        // from resuming it before the next one.
        if (Slot* p = Live(parent)) {
            p->waitKind = RoutineWait::Kind::NextFrame;
            p->queuedFrame = frame_;
            nextFrame_.push_back(parent);
        }
    }
}

void RoutineScheduler::ForgetOwner(RoutineHandle routine, ObjectId owner) {
    if (owner.IsNone()) return;
    auto owned = byObject_.find(owner.Key());
    if (owned == byObject_.end()) return;
    auto& list = owned->second;
    // Searches from the back, where the newest entries are, and fills the gap with the last one:
    // removing a from [a, b, c] leaves [c, b].
    auto pos = std::find(list.rbegin(), list.rend(), routine);
    if (pos != list.rend()) {
        *pos = list.back();
        list.pop_back();
    }
    if (list.empty()) byObject_.erase(owned);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Live(handle)) Destroy(handle.slot);
}

void RoutineScheduler::StopOwnedByObject(ObjectId owner) {
    auto it = byObject_.find(owner.Key());
    if (it == byObject_.end()) return;
    // The list is taken out first, so that ForgetOwner, called through Stop, does not change it
    // during the loop.
    std::vector<RoutineHandle> list = std::move(it->second);
    byObject_.erase(it);
    for (RoutineHandle h : list) Stop(h);
}

// Visits every slot by index, because Destroy runs destructors, which could start routines and
// grow slots_.
void RoutineScheduler::StopOwnedByBehaviour(ObjectId behaviour) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.live && s.ownerBehaviour == behaviour) Destroy(i);
    }
}

void RoutineScheduler::StopAll() {
    // With the owner lists gone, ForgetOwner returns early for each routine.
    byObject_.clear();
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].live) Destroy(i);
}

// Called while the routine is being suspended; it files the handle in the queue for its kind of
// wait. The frame stored here is what later holds the routine back for a frame.
void RoutineScheduler::Suspend(std::uint32_t slot, RoutineWait wait) {
    Slot& s = slots_[slot];
    s.waitKind = wait.kind;
    s.queuedFrame = frame_;
    RoutineHandle h = HandleOf(slot);
    // A NaN due time compares with nothing and would stall the timer heap: wait one frame.
    if (std::isnan(wait.seconds)) wait.seconds = 0;
    switch (wait.kind) {
        case RoutineWait::Kind::GameTime:
            gameTimers_.push({gameTime_ + wait.seconds, order_++, h, frame_});
            break;
        case RoutineWait::Kind::RealTime:
            realTimers_.push({realTime_ + wait.seconds, order_++, h, frame_});
            break;
        case RoutineWait::Kind::NextFrame:
            nextFrame_.push_back(h);
            break;
        case RoutineWait::Kind::EndOfFrame:
            endOfFrame_.push_back(h);
            break;
        case RoutineWait::Kind::FixedStep:
            fixedStep_.push_back(h);
            break;
        case RoutineWait::Kind::Until:
        case RoutineWait::Kind::While:
            s.predicate = std::move(wait.predicate);
            predicates_.push_back(h);
            break;
    }
}

// Returning false lets the parent go on without suspending, as when the child has already ended or
// is about to be stopped.
bool RoutineScheduler::WaitChild(std::uint32_t slot, RoutineHandle child) {
    Slot* c = Live(child);
    if (!c || c->stopRequested) return false;
    slots_[slot].waitKind = RoutineWait::Kind::NextFrame;  // parked: only the child wakes it
    c->waiters.push_back(HandleOf(slot));
    return true;
}

void RoutineScheduler::BeginFrame(int frame, double gameTime, double realTime) {
    frame_ = frame;
    gameTime_ = gameTime;
    realTime_ = realTime;
}

// Resumes what is due by `now`: a timer for 1.0 fires at 0.9999995 thanks to the tolerance.
// Wait(0) begun in frame 10 is due at once but runs in frame 11 at the earliest. Such timers are
// set aside until the loop ends, since pushed back directly they would come up again without end.
void RoutineScheduler::RunTimers(TimerHeap& heap, double now) {
    std::vector<Timed> later;
    while (!heap.empty() && heap.top().due <= now + kTimeEpsilon) {
        Timed t = heap.top();
        heap.pop();
        if (!Live(t.routine)) continue;
        if (t.queuedFrame >= frame_) {
            later.push_back(t);  // started waiting in this very frame: at least one frame passes
            continue;
        }
        Resume(t.routine);
    }
    for (const Timed& t : later) heap.push(t);
}

void RoutineScheduler::RunList(std::vector<RoutineHandle>& list, bool queuedThisFrameToo) {
    std::vector<RoutineHandle> due;
    // Swapped out so that routines waiting again while the loop runs join the next round, not this
    // one. A loop over FixedStep() thus advances once per call.
    due.swap(list);
    for (RoutineHandle h : due) {
        Slot* s = Live(h);
        if (!s) continue;
        if (s->queuedFrame >= frame_ && !queuedThisFrameToo) {
            list.push_back(h);
            continue;
        }
        Resume(h);
    }
}

// Goes through game timers, real timers, next-frame waits and then conditions. A routine resumed
// by one step that waits again is not resumed by a later step, because its wait carries the
// current frame.
void RoutineScheduler::RunFramePhase() {
    RunTimers(gameTimers_, gameTime_);
    RunTimers(realTimers_, realTime_);
    RunList(nextFrame_, false);

    std::vector<RoutineHandle> waiting;
    waiting.swap(predicates_);
    for (RoutineHandle h : waiting) {
        Slot* s = Live(h);
        if (!s) continue;
        if (s->queuedFrame >= frame_) {
            predicates_.push_back(h);
            continue;
        }
        // An empty predicate counts as true, which releases an Until and keeps a While waiting.
        bool value = s->predicate ? s->predicate() : true;
        s = Live(h);  // the predicate may have stopped it
        if (!s) continue;
        bool go = s->waitKind == RoutineWait::Kind::Until ? value : !value;
        if (go) {
            // Cleared before resuming, as the body may at once store the predicate of its next
            // wait.
            s->predicate = nullptr;
            Resume(h);
        } else {
            predicates_.push_back(h);
        }
    }
}

// A wait for the end of the frame or the next fixed step started this frame ends this frame.
void RoutineScheduler::RunFixedPhase() {
    RunList(fixedStep_, true);
}

void RoutineScheduler::RunEndOfFramePhase() {
    RunList(endOfFrame_, true);
}

}  // namespace ember

namespace ember {

// Mixes the live count, owners and wait kinds in slot order, then the due times from earliest to
// latest. Equal hashes therefore need routines to occupy slots in the same order, and timers of
// stopped routines count until they are popped.
std::uint64_t RoutineScheduler::StateHash() const {
    StateHasher h;
    h.Mix(live_);
    for (const Slot& s : slots_) {
        if (!s.live) continue;
        h.Mix(s.ownerObject.Key());
        h.Mix(s.waitKind);
    }
    for (const TimerHeap* heap : {&gameTimers_, &realTimers_}) {
        TimerHeap due = *heap;  // a copy: the heap shows only its top
        while (!due.empty()) {
            h.Mix(due.top().due);
            due.pop();
        }
    }
    return h.Value();
}

}  // namespace ember

/*
 * Keeps behaviours sorted by scene order and calls one per-frame handler on those still due.
 * Between runs, newcomers gather in a side list and departures only raise a flag; the next run
 * first drops dead entries and merges the newcomers, then walks the list. During a run a newcomer
 * goes straight into the sorted list. A behaviour's listedIn_ bit records that it was given an
 * entry here.
 */
#include "platform/scene/BehaviourPhaseList.h"

#include <algorithm>

#include "platform/scene/Behaviour.h"
#include "platform/scene/ObjectTable.h"

namespace ember {

namespace {
void (Behaviour::*HandlerOf(FramePhase phase))() {
    switch (phase) {
        case FramePhase::FixedUpdate:
            return &Behaviour::FixedUpdate;
        case FramePhase::Update:
            return &Behaviour::Update;
        case FramePhase::LateUpdate:
            break;
    }
    return &Behaviour::LateUpdate;
}
}  // namespace

BehaviourPhaseList::BehaviourPhaseList(FramePhase phase) : bit_(Bit(phase)), handler_(HandlerOf(phase)) {}

BehaviourPhaseList::Entry BehaviourPhaseList::EntryFor(Behaviour& b) {
    b.listedIn_ |= bit_;
    return {b.sceneOrder_, b.Id(), &b};
}

void BehaviourPhaseList::Clear() {
    entries_.clear();
    joining_.clear();
    stale_ = false;
}

void BehaviourPhaseList::Append(Behaviour& b) {
    entries_.push_back(EntryFor(b));
}

void BehaviourPhaseList::Join(Behaviour& b) {
    Entry e = EntryFor(b);
    if (!running_) {
        joining_.push_back(e);
        return;
    }
    // Among equal orders the newcomer goes last.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), e.order,
                               [](std::uint32_t order, const Entry& x) { return order < x.order; });
    std::size_t index = static_cast<std::size_t>(at - entries_.begin());
    entries_.insert(at, e);
    // With cursor_ at 2, an insert at index 1 or 2 pushes the running entry to 3, and the cursor
    // follows so that its handler is not called twice. An insert at 3 is reached later in this
    // run.
    if (index <= cursor_) ++cursor_;  // its place has passed: it runs from the next frame
}

// The table answers for the entry before anything of it is read: a destroyed behaviour's
// memory may be gone.
bool BehaviourPhaseList::Due(const ObjectTable& table, const Entry& e) {
    return table.Find(e.id) == e.behaviour && e.behaviour->isActiveAndEnabled() && e.behaviour->HasStarted();
}

void BehaviourPhaseList::Tidy(const ObjectTable& table) {
    auto drop = [&](const Entry& e) {
        if (Due(table, e)) return false;
        if (table.Find(e.id) == e.behaviour) e.behaviour->listedIn_ &= static_cast<std::uint8_t>(~bit_);
        return true;
    };
    if (stale_) {
        // remove_if keeps the order of what remains, which the merge below relies on.
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), drop), entries_.end());
        stale_ = false;
    }
    if (!joining_.empty()) {
        // Newcomers are checked even when nothing is marked stale, as one may have stopped being
        // due since it joined.
        joining_.erase(std::remove_if(joining_.begin(), joining_.end(), drop), joining_.end());
        auto byOrder = [](const Entry& a, const Entry& b) { return a.order < b.order; };
        std::sort(joining_.begin(), joining_.end(), byOrder);
        std::size_t middle = entries_.size();
        entries_.insert(entries_.end(), joining_.begin(), joining_.end());
        // Both halves are sorted here. The merge is stable, so on equal orders listed entries stay
        // ahead of joined ones, as in Join.
        std::inplace_merge(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(middle),
                           entries_.end(), byOrder);
        joining_.clear();
    }
}

void BehaviourPhaseList::Run(const ObjectTable& table) {
    Tidy(table);
    running_ = true;
    // By index, each entry copied out: a handler may slot a behaviour in (see Join).
    for (cursor_ = 0; cursor_ < entries_.size(); ++cursor_) {
        Entry e = entries_[cursor_];
        if (Due(table, e)) (e.behaviour->*handler_)();
    }
    running_ = false;
}

}  // namespace ember

/*
 * Turns the overlaps of each update into Enter, Stay and Exit calls by merging them with the pairs
 * held from before, both ordered by serials. Update only proposes calls; Claim, asked about a
 * call, says whether it still holds and moves the pair on. A pair is Pending until its Enter is
 * claimed, then Entered, and Exiting until its Exit is claimed, which removes it. EndPairsIf ends
 * pairs between updates and returns their exits, which go through the same states.
 */
#include "platform/physics/TriggerTracker.h"

#include <algorithm>

namespace ember {

namespace {

template <class T>
bool KeyLess(const T& x, std::uint64_t a, std::uint64_t b) {
    return x.a < a || (x.a == a && x.b < b);
}

}  // namespace

const std::vector<TriggerTracker::Call>& TriggerTracker::Update(std::vector<Overlap>& touching) {
    std::sort(touching.begin(), touching.end(), [](const Overlap& x, const Overlap& y) {
        return x.firstSerial < y.firstSerial ||
               (x.firstSerial == y.firstSerial && x.secondSerial < y.secondSerial);
    });
    std::vector<Call>&exits = exits_, &enters = enters_, &stays = stays_;
    std::vector<Pair>& next = next_;
    exits.clear();
    enters.clear();
    stays.clear();
    next.clear();
    next.reserve(std::max(pairs_.size(), touching.size()));
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < touching.size()) {
        bool takeOld, takeNew;
        if (i == pairs_.size()) {
            takeOld = false;
            takeNew = true;
        } else if (j == touching.size()) {
            takeOld = true;
            takeNew = false;
        } else {
            const Pair& p = pairs_[i];
            const Overlap& o = touching[j];
            // Each flag means that its side's key is not the greater one, so both are set only for
            // equal keys. Old (1,2) against new (1,3) sets takeOld alone: the old pair has moved
            // apart.
            takeOld = !(o.firstSerial < p.a || (o.firstSerial == p.a && o.secondSerial < p.b));
            takeNew = !KeyLess(p, o.firstSerial, o.secondSerial);
        }
        if (takeOld && takeNew) {  // still touching
            Pair p = pairs_[i];
            // The Enter was never claimed, so it is offered again instead of a Stay.
            if (p.state == State::Pending) {
                enters.push_back({{TriggerPhase::Enter, p.first, p.second}, p.a, p.b});
            } else {
                // A pair whose Exit was not claimed in time and which touches again simply goes on
                // as entered.
                p.state = State::Entered;
                stays.push_back({{TriggerPhase::Stay, p.first, p.second}, p.a, p.b});
            }
            next.push_back(p);
            ++i;
            ++j;
        } else if (takeOld) {  // moved apart
            Pair p = pairs_[i];
            // A pair still Pending is dropped without an Exit, as nobody was given its Enter.
            if (p.state != State::Pending) {
                p.state = State::Exiting;
                exits.push_back({{TriggerPhase::Exit, p.first, p.second}, p.a, p.b});
                next.push_back(p);
            }
            ++i;
        } else {  // newly touching
            const Overlap& o = touching[j];
            // Sorting puts repeated overlaps of a pair side by side, so comparing with the last
            // pair kept is enough to skip duplicates.
            if (next.empty() || next.back().a != o.firstSerial || next.back().b != o.secondSerial) {
                next.push_back({o.firstSerial, o.secondSerial, o.first, o.second, State::Pending});
                enters.push_back({{TriggerPhase::Enter, o.first, o.second}, o.firstSerial, o.secondSerial});
            }
            ++j;
        }
    }
    pairs_.swap(next);
    // Lets Claim tell whether any pair has been ended since this update.
    endedAtUpdate_ = ended_;
    calls_.clear();
    calls_.insert(calls_.end(), exits.begin(), exits.end());
    calls_.insert(calls_.end(), enters.begin(), enters.end());
    calls_.insert(calls_.end(), stays.begin(), stays.end());
    return calls_;
}

TriggerTracker::Pair* TriggerTracker::Find(std::uint64_t a, std::uint64_t b) {
    // The binary search needs `pairs_` in serial order; the merge builds it so, and the removals
    // below keep it. The 0 is a dummy that the comparison ignores.
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), 0,
                               [a, b](const Pair& p, int) { return KeyLess(p, a, b); });
    if (it == pairs_.end() || it->a != a || it->b != b) return nullptr;
    return &*it;
}

bool TriggerTracker::Claim(const Call& call) {
    // Stays are offered only for entered pairs, so while none has been ended since the update they
    // hold without a search.
    if (call.event.phase == TriggerPhase::Stay && ended_ == endedAtUpdate_) return true;
    Pair* p = Find(call.firstSerial, call.secondSerial);
    if (!p) return false;
    switch (call.event.phase) {
        case TriggerPhase::Enter:
            // Claiming the same Enter twice fails, because the first claim has already moved the
            // pair on.
            if (p->state != State::Pending) return false;
            p->state = State::Entered;
            return true;
        case TriggerPhase::Stay:
            return p->state == State::Entered;
        case TriggerPhase::Exit:
            if (p->state != State::Exiting) return false;
            pairs_.erase(pairs_.begin() + (p - pairs_.data()));
            return true;
    }
    return false;
}

std::vector<TriggerTracker::Call> TriggerTracker::EndPairsIf(
    const std::function<bool(ColliderId, ColliderId)>& ends) {
    std::vector<Call> exits;
    auto keep = pairs_.begin();
    for (auto it = pairs_.begin(); it != pairs_.end(); ++it) {
        if (!ends(it->first, it->second)) {
            *keep++ = *it;
            continue;
        }
        // Counted for dropped pairs too, so that Claim stops taking the short way for stays.
        ++ended_;
        // Not kept, so a later claim of its Enter finds no pair and fails.
        if (it->state == State::Pending) continue;
        it->state = State::Exiting;
        // A pair that was already Exiting is returned once more, but Claim lets only one of its
        // exits through.
        exits.push_back({{TriggerPhase::Exit, it->first, it->second}, it->a, it->b});
        *keep++ = *it;
    }
    pairs_.erase(keep, pairs_.end());
    return exits;
}

}  // namespace ember

#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/physics/TriggerEvent.h"

namespace ember {

// Bookkeeping of trigger pairs: which pairs touch, which have had their Enter, and which calls a
// fixed step owes. It guarantees Exit exactly once for every Enter: a pair ended by a removal
// while its calls are being made gets its Exit at once and none of its remaining calls.
class TriggerTracker {
  public:
    // A touching pair; serials are creation numbers and first is the older collider.
    struct Overlap {
        std::uint64_t firstSerial = 0;
        std::uint64_t secondSerial = 0;
        ColliderId first;
        ColliderId second;
    };
    struct Call {
        TriggerEvent event;
        std::uint64_t firstSerial = 0;
        std::uint64_t secondSerial = 0;
    };

    // Takes the pairs touching after a step (any order, no duplicates; sorted here) and returns
    // the calls the step makes: exits, then enters, then stays, each group in creation order.
    // The list is the tracker's own and lasts until the next Update: the steps reuse its room.
    const std::vector<Call>& Update(std::vector<Overlap>& touching);

    // Asked right before a call is made: false when the pair has ended since Update.
    bool Claim(const Call& call);

    // Ends every pair the predicate selects: pairs still waiting for their Enter are forgotten,
    // the others are owed an Exit, returned as calls to be claimed and made at once.
    std::vector<Call> EndPairsIf(const std::function<bool(ColliderId, ColliderId)>& ends);

    std::size_t PairCount() const { return pairs_.size(); }

  private:
    enum class State { Pending, Entered, Exiting };
    struct Pair {
        std::uint64_t a = 0, b = 0;
        ColliderId first, second;
        State state = State::Pending;
    };
    Pair* Find(std::uint64_t a, std::uint64_t b);

    std::vector<Pair> pairs_;  // sorted by (a, b)
    // Counts the pairs EndPairsIf ended. While it stands where it stood at the last Update, every
    // stay that Update returned is still owed: only EndPairsIf ends a pair that had a stay.
    std::uint64_t ended_ = 0, endedAtUpdate_ = 0;
    // Room reused from step to step.
    std::vector<Pair> next_;
    std::vector<Call> exits_, enters_, stays_, calls_;
};

}  // namespace ember

#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/scene/FramePhase.h"
#include "platform/scene/ObjectId.h"

namespace ember {

class Behaviour;
class ObjectTable;

// The behaviours one per-frame handler is due for (their class handles it, they are enabled,
// active and started), in scene order as of the world's last walk of the scene.
//
// A phase visits its list as it stood when the phase began, skipping entries that an earlier
// handler destroyed, disabled or deactivated. A behaviour that becomes due during the phase
// is slotted in at its scene place, so it runs in this phase if that place is still ahead.
// Leaving is lazy: an entry that is no longer due is dropped the next time the list is run.
class BehaviourPhaseList {
  public:
    explicit BehaviourPhaseList(FramePhase phase);

    std::uint8_t bit() const { return bit_; }
    bool running() const { return running_; }

    // Rebuilding from a walk of the scene: Clear, then Append the due ones in scene order.
    void Clear();
    void Append(Behaviour& b);
    // A behaviour has become due and has a place in the last walk.
    void Join(Behaviour& b);
    // Something listed may no longer be due: look before the next run.
    void MarkStale() { stale_ = true; }

    // Calls the handler of every due behaviour in order.
    void Run(const ObjectTable& table);

    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::uint32_t order;
        ObjectId id;
        Behaviour* behaviour;
    };
    static bool Due(const ObjectTable& table, const Entry& e);
    void Tidy(const ObjectTable& table);
    Entry EntryFor(Behaviour& b);

    std::uint8_t bit_;
    void (Behaviour::*handler_)();
    std::vector<Entry> entries_;
    std::vector<Entry> joining_;  // joined between runs, merged at the start of the next
    std::size_t cursor_ = 0;
    bool running_ = false;
    bool stale_ = false;
};

}  // namespace ember

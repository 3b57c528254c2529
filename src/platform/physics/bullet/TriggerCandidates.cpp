/*
 * Keeps a dense list of slot pairs and a hash table that maps each pair's key to its position in
 * that list. Adding and removing both order the proxies with Sides, so a pair has one key
 * whichever way round it arrives, then find its place with Probe. Removal moves the last pair into
 * the hole, so list and table must change together.
 */
#include "platform/physics/bullet/TriggerCandidates.h"

#include <utility>

#include "platform/physics/LinearProbing.h"

namespace ember {

TriggerCandidates::Pair TriggerCandidates::Sides(const btBroadphaseProxy* proxy0,
                                                 const btBroadphaseProxy* proxy1) {
    if (proxy1->m_uniqueId < proxy0->m_uniqueId) std::swap(proxy0, proxy1);
    auto slot = [](const btBroadphaseProxy* p) {
        return std::uint32_t(static_cast<const btCollisionObject*>(p->m_clientObject)->getUserIndex());
    };
    return {slot(proxy0), slot(proxy1)};
}

std::size_t TriggerCandidates::Probe(std::uint64_t key) const {
    // The capacity is a power of two, so the mask wraps the index. The loop ends because Grow
    // keeps at least half the places free.
    const std::size_t mask = places_.size() - 1;
    std::size_t i = Home(key);
    while (places_[i].key != 0 && places_[i].key != key) i = (i + 1) & mask;
    return i;
}

void TriggerCandidates::Grow() {
    const std::size_t capacity = places_.empty() ? 256 : places_.size() * 2;
    places_.assign(capacity, Place{});
    shift_ = 64;
    // 256 places give a shift of 56, so Home yields the top 8 bits, 0 to 255.
    for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
    for (std::uint32_t at = 0; at < pairs_.size(); ++at)
        places_[Probe(Key(pairs_[at]))] = {Key(pairs_[at]), at};
}

btBroadphasePair* TriggerCandidates::addOverlappingPair(btBroadphaseProxy* proxy0,
                                                        btBroadphaseProxy* proxy1) {
    const Pair p = Sides(proxy0, proxy1);
    // The 129th pair grows 256 places to 512. This comes before the probe because Grow replaces
    // the storage that place refers to.
    if ((pairs_.size() + 1) * 2 > places_.size()) Grow();
    Place& place = places_[Probe(Key(p))];
    if (place.key != 0) return nullptr;  // held already
    place = {Key(p), std::uint32_t(pairs_.size())};
    pairs_.push_back(p);
    return nullptr;
}

void* TriggerCandidates::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                               btDispatcher*) {
    if (places_.empty()) return nullptr;
    const std::size_t gap = Probe(Key(Sides(proxy0, proxy1)));
    if (places_[gap].key == 0) return nullptr;
    // The last pair fills its place in the list.
    const std::uint32_t at = places_[gap].at;
    const Pair last = pairs_.back();
    pairs_.pop_back();
    if (at < pairs_.size()) {
        pairs_[at] = last;
        places_[Probe(Key(last))].at = at;
    }
    // Just clearing the place could cut a probe chain and hide the keys stored beyond it.
    CloseGap(
        places_.size(), gap, [this](std::size_t i) { return places_[i].key != 0; },
        [this](std::size_t i) { return Home(places_[i].key); },
        [this](std::size_t to, std::size_t from) { places_[to] = places_[from]; },
        [this](std::size_t i) { places_[i].key = 0; });
    return nullptr;
}

}  // namespace ember

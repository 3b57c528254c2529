#pragma once
#include <cstdint>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace ember {

// The pairs a broadphase's pair cache holds, as the collider slots (the objects' user index) of
// their two sides, in one flat list kept up to date by the cache itself: set as its ghost-pair
// callback, it hears of every pair it adds and every pair it drops. The trigger pass reads this
// list every step instead of following each of the cache's pairs through two proxies and two
// collision objects. Each pair's first side is the one whose proxy the cache puts first (the
// older proxy), as in the cache's own pairs.
class TriggerCandidates : public btOverlappingPairCallback {
  public:
    struct Pair {
        std::uint32_t first = 0, second = 0;
    };

    const std::vector<Pair>& Pairs() const { return pairs_; }

    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                btDispatcher* dispatcher) override;
    // The cache drops a proxy's pairs one by one through removeOverlappingPair.
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}

  private:
    // Where each pair stands in pairs_, in an open-addressed table keyed by the two slots (never
    // 0: the sides differ), so that the cache's drops, a few every step, cost a probe or two.
    struct Place {
        std::uint64_t key = 0;  // 0: free
        std::uint32_t at = 0;
    };
    static std::uint64_t Key(const Pair& p) { return (std::uint64_t(p.first) << 32) | p.second; }
    // The pair's sides, the older proxy first.
    static Pair Sides(const btBroadphaseProxy* proxy0, const btBroadphaseProxy* proxy1);
    std::size_t Home(std::uint64_t key) const { return std::size_t((key * 0x9e3779b97f4a7c15ull) >> shift_); }
    // The place holding the key, or the free one where it would go.
    std::size_t Probe(std::uint64_t key) const;
    void Grow();

    std::vector<Pair> pairs_;
    std::vector<Place> places_;
    int shift_ = 64;
};

}  // namespace ember

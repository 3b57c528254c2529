#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "platform/physics/bullet/TriggerCandidates.h"

using namespace ember;

namespace {

using SlotPairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// The pairs the cache holds, each as its two objects' slots in the cache's own order.
SlotPairs CachePairs(btOverlappingPairCache& cache) {
    SlotPairs out;
    btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto slot = [](const btBroadphaseProxy* p) {
            return std::uint32_t(static_cast<const btCollisionObject*>(p->m_clientObject)->getUserIndex());
        };
        out.push_back({slot(pairs[i].m_pProxy0), slot(pairs[i].m_pProxy1)});
    }
    std::sort(out.begin(), out.end());
    return out;
}

SlotPairs Listed(const TriggerCandidates& candidates) {
    SlotPairs out;
    for (const auto& p : candidates.Pairs()) out.push_back({p.first, p.second});
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// A crowd of boxes in a real collision world, moved about, jumping far, leaving and coming back
// (new proxies, so the older one goes first in later pairs), each step followed by the
// broadphase's own pair search and clean-up: the list holds exactly the cache's pairs, with
// the same side first, however many come and go and however the table behind it grows.
TEST(TriggerCandidates, HoldsExactlyThePairsTheCacheHolds) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    TriggerCandidates candidates;
    world.getPairCache()->setInternalGhostPairCallback(&candidates);
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));

    constexpr int kObjects = 300;
    std::mt19937 random(11);
    auto anywhere = [&random](float extent) {
        std::uniform_real_distribution<float> d(-extent, extent);
        return btVector3(d(random), d(random), d(random));
    };
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<bool> inWorld(kObjects, true);
    for (int i = 0; i < kObjects; ++i) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&box);
        o->setUserIndex(i);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), anywhere(4)));
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }
    std::size_t most = 0;
    for (int step = 0; step < 200; ++step) {
        for (int i = 0; i < kObjects; ++i) {
            btCollisionObject& o = *objects[i];
            const int roll = int(random() % 100);
            if (roll < 3) {  // out, or back in
                if (inWorld[i])
                    world.removeCollisionObject(&o);
                else
                    world.addCollisionObject(&o);
                inWorld[i] = !inWorld[i];
            } else if (inWorld[i] && roll < 60) {
                btVector3 to = roll < 8 ? anywhere(4) : o.getWorldTransform().getOrigin() + anywhere(0.4f);
                o.setWorldTransform(btTransform(btQuaternion::getIdentity(), to));
                world.updateSingleAabb(&o);
            }
        }
        world.computeOverlappingPairs();
        most = std::max(most, candidates.Pairs().size());
        ASSERT_EQ(Listed(candidates), CachePairs(*world.getPairCache())) << "step " << step;
    }
    EXPECT_GT(most, 300u);  // enough pairs for the table to have grown a few times
    for (int i = 0; i < kObjects; ++i)
        if (inWorld[i]) world.removeCollisionObject(objects[i].get());
    EXPECT_TRUE(candidates.Pairs().empty());
}

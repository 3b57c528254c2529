#pragma once
#include <cstdint>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace ember {

// Collects the collider slots (the objects' user index) whose bounds a broadphase test meets.
struct BroadphaseCandidates : btBroadphaseAabbCallback {
    std::vector<std::uint32_t> slots;
    bool process(const btBroadphaseProxy* proxy) override {
        slots.push_back(
            std::uint32_t(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserIndex()));
        return true;
    }
};

}  // namespace ember

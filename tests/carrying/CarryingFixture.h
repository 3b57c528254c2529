#pragma once
// The piles scene (tests/fixtures/scenes/carrying_piles.json) with what the carrying code
// gives off: effect clones seen at the top of the scene, and vibrations.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "carrying/Stacker.h"
#include "core/GameWorldFixture.h"
#include "platform/haptics/Device.h"
#include "platform/math/Math.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"

namespace emberwood::test {

inline void ExpectNear(ember::Vec3 actual, ember::Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CarryingFixture : public GameWorldFixture {
  protected:
    void LoadPiles() {
        LoadGame("carrying_piles.json");
        Watch();
    }
    ember::GameObject& Object(const std::string& path) {
        ember::GameObject* o = world->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    Stacker& PileOf(const std::string& path) { return *Object(path).GetComponent<Stacker>(); }

    // Frames of 1/60 s; every effect clone that shows up is noted with where it appeared.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            Watch();
        }
    }
    // Frames until nothing on `object` is tweening any more (at most `limit`).
    void RunUntilSettled(const ember::GameObject& object, int limit = 600) {
        for (int i = 0; i < limit && world->tweens().IsTweening(&object); ++i) Run(1);
        EXPECT_FALSE(world->tweens().IsTweening(&object)) << object.name << " never settled";
    }
    std::vector<ember::Vec3> EffectsSeen(const std::string& name) const {
        std::vector<ember::Vec3> out;
        for (const Seen& s : seen_)
            if (s.name == name) out.push_back(s.position);
        return out;
    }
    const std::vector<long long>& Vibrations() const { return ember::Device::Vibrations(); }

  private:
    struct Seen {
        std::string name;
        ember::Vec3 position;
    };
    void Watch() {
        for (ember::GameObject* root : world->Roots()) {
            if (root->name.rfind("VFX_", 0) != 0 || !known_.insert(root->Id()).second) continue;
            seen_.push_back({root->name, root->transform().position()});
        }
    }
    std::set<ember::ObjectId> known_;
    std::vector<Seen> seen_;
};

}  // namespace emberwood::test

#pragma once
// The hunt field (tests/fixtures/scenes/hunt_field.json): the hunter with its bow's animation
// off, two still hogs in its range, a spawner with one resident hog, and a pond apart.
#include <gtest/gtest.h>

#include <string>

#include "animals/Animal.h"
#include "core/GameManager.h"
#include "core/GameWorldFixture.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"
#include "player/PlayerController.h"

namespace emberwood::test {

class HuntFixture : public GameWorldFixture {
  protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        LoadGame("hunt_field.json");
        Frames(2);  // a physics step has run: the range handling has chosen a target
    }
    ember::GameObject& Object(const std::string& path) const {
        ember::GameObject* o = world->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    Animal& Hog(const std::string& name) const { return *Object("Herd/" + name).GetComponent<Animal>(); }
    PlayerController& Player() const { return *PlayerController::instance; }
    ember::GameObject* Target() const { return Player().targetedAnimal.Get(); }
    // Runs frames until `done` holds (at most `limit`); returns the frames it took.
    template <class F>
    int RunUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Frames(1);
        }
        ADD_FAILURE() << "condition never held";
        return limit;
    }
    // Kills an animal with hits of the hunter's damage.
    void Kill(Animal& animal) {
        while (animal.health >= 1) animal.DamageAnimal();
    }
    // Moves a standing hog, as its agent would.
    void Move(Animal& animal, ember::Vec3 to) {
        if (auto* agent = animal.gameObject().GetComponent<ember::NavMeshAgent>()) agent->Warp(to);
        animal.transform().SetPosition(to);
    }
};

}  // namespace emberwood::test

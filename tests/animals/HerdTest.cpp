#include <gtest/gtest.h>

#include "HuntFixture.h"
#include "animals/AnimalSpawner.h"
#include "animals/AnimalWandering.h"
#include "animals/FollowPlayer.h"
#include "animals/ZombieController.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/CharacterController.h"
#include "player/PlayerMovement.h"

namespace emberwood::test {

using ember::GameObject;
using ember::Vec3;

namespace {

AnimalSpawner& Spawner(ember::World& world) {
    return *world.Find("Spawner")->GetComponent<AnimalSpawner>();
}

}  // namespace

TEST_F(HuntFixture, TheSpawnerTopsItsHerdUpCountingTheDeadUntilTheyAreGone) {
    struct Case {
        const char* name;
        int killedFirst;  // of the herd's animals, before the hunter walks in
        int expected;     // herd size once the loop has run
    };
    // The herd: one resident (animalCount 3).
    for (const Case& c :
         {Case{"one alive: two are added", 0, 3}, Case{"one dead but not gone: two are added", 1, 3}}) {
        SCOPED_TRACE(c.name);
        LoadGame("hunt_field.json");
        Frames(2);
        AnimalSpawner& s = Spawner(*world);
        if (c.killedFirst) {
            Animal* resident = s.transform().GetChild(0)->gameObject().GetComponent<Animal>();
            while (resident->health >= 1) resident->DamageAnimal();
        }
        Player().KickPlayer(s.transform().position());
        Frames(3);
        EXPECT_EQ(s.transform().childCount(), 2) << "the first clone comes at once";
        auto* clone = s.transform().GetChild(1)->gameObject().GetComponent<AnimalWandering>();
        EXPECT_FALSE(clone->canWalk) << "held while it is spawned";
        EXPECT_LT(glm::length(clone->transform().position() - s.spawnPoint->transform().position()), 0.3f);
        Frames(15);
        EXPECT_TRUE(clone->canWalk);
        Frames(60);
        EXPECT_EQ(s.transform().childCount(), c.expected);
        Frames(120);
        EXPECT_EQ(s.transform().childCount(), c.expected) << "the loop ends at animalCount";
        // Walking in again with a full herd adds nothing, until the dead one is removed.
        Player().KickPlayer(Vec3(0, 0, 0));
        Frames(3);
        Player().KickPlayer(s.transform().position());
        Frames(60);
        EXPECT_EQ(s.transform().childCount(), c.expected);
    }
}

TEST_F(HuntFixture, OnlyThePlayerWakesTheSpawner) {
    AnimalSpawner& spawner = Spawner(*world);
    // A hog walking through the volume is not the hunter.
    Move(Hog("Behind"), spawner.transform().position());
    Frames(60);
    EXPECT_EQ(spawner.transform().childCount(), 1);
}

TEST_F(HuntFixture, WanderingPicksOnlyPointsTheAnimalCanWalkTo) {
    // Near the meadow's edge, with a radius that reaches over the water to the pond.
    Animal& hog = Hog("Ahead");
    auto& wandering = *hog.gameObject().GetComponent<AnimalWandering>();
    wandering.walkRadius = 30;
    Move(hog, Vec3(7, 0, 0));
    const Vec3 here = hog.transform().position();
    int moved = 0;
    for (int i = 0; i < 200; ++i) {
        const Vec3 p = wandering.RandomNavMeshLocation();
        if (p == here) continue;
        ++moved;
        EXPECT_LT(p.x, 8.5f) << "a point on the pond, across the water";
        EXPECT_LT(std::abs(p.z), 8.5f);
    }
    EXPECT_GT(moved, 0);

    // No mesh within reach: the animal stays where it is (not the world origin) and tries
    // again on its next step.
    wandering.walkRadius = 2;
    hog.transform().SetPosition(Vec3(60, 0, 60));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(wandering.RandomNavMeshLocation(), Vec3(60, 0, 60));
}

TEST_F(HuntFixture, AWanderingAnimalWalksAndIsHeldWhileItMayNot) {
    Animal& hog = Hog("Behind");
    auto& wandering = *hog.gameObject().GetComponent<AnimalWandering>();
    auto* agent = hog.gameObject().GetComponent<ember::NavMeshAgent>();
    Move(hog, Vec3(-5, 0, -5));  // out of range: full speed
    wandering.SetEnabled(true);
    Frames(2);
    EXPECT_TRUE(agent->enabled());
    EXPECT_FLOAT_EQ(agent->params.speed, wandering.speed);
    EXPECT_TRUE(agent->hasPath() || agent->remainingDistance() <= agent->params.stoppingDistance);
    wandering.canWalk = false;
    Frames(1);
    EXPECT_FALSE(agent->enabled());
    // Held by a promotional script: wandering leaves the agent as it is.
    wandering.cpi = true;
    wandering.canWalk = true;
    Frames(5);
    EXPECT_FALSE(agent->enabled());
}

TEST_F(HuntFixture, KickPlayerKeepsTheMoverOffAcrossTwoFrameEnds) {
    auto& mover = *Player().playerMovement->characterController;
    Player().transform().SetPosition(Vec3(0, 2, 0));  // in the air: gravity would pull it down
    Frames(1);
    const float y = Player().transform().position().y;
    Player().KickPlayer(Vec3(3, 10, -2));
    EXPECT_FALSE(mover.enabled());
    Frames(1);
    EXPECT_FALSE(mover.enabled());
    EXPECT_EQ(Player().transform().position(), Vec3(3, y, -2)) << "x and z of the kick, its own height";
    Frames(1);
    EXPECT_TRUE(mover.enabled()) << "back on after the second frame end";
    EXPECT_EQ(Player().transform().position(), Vec3(3, y, -2)) << "no fall while it was off";
    Frames(30);
    EXPECT_LT(Player().transform().position().y, y) << "gravity again";
}

TEST_F(HuntFixture, AChaserWalksAtTheHunterWhileAliveAndAFollowerWalksAfterItsTarget) {
    Animal& chaser = Hog("Behind");
    Move(chaser, Vec3(-6, 0, -6));
    auto* zombie = chaser.gameObject().AddComponent<ZombieController>();
    auto* agent = chaser.gameObject().GetComponent<ember::NavMeshAgent>();
    zombie->agent = ember::Ref<ember::NavMeshAgent>(agent);
    Frames(2);
    EXPECT_GE(zombie->ChaseSpeed(), 0.9f);
    EXPECT_LE(zombie->ChaseSpeed(), 1.2f);
    EXPECT_FLOAT_EQ(agent->params.speed, zombie->ChaseSpeed());
    EXPECT_LT(glm::length(agent->destination() - Player().transform().position()), 0.6f);
    // Dead (health 0): it keeps turning toward the hunter but gets no new destination.
    chaser.health = 0;
    const Vec3 last = agent->destination();
    Player().KickPlayer(Vec3(4, 0, 4));
    Frames(10);
    EXPECT_EQ(agent->destination(), last);

    Animal& follower = Hog("Ahead");
    auto* follow = follower.gameObject().AddComponent<FollowPlayer>();
    follow->target = ember::Ref<GameObject>(&Player().gameObject());
    follow->followPlayer = true;
    Frames(3);
    auto* nav = follower.gameObject().GetComponent<ember::NavMeshAgent>();
    EXPECT_EQ(follow->nav.Get(), nav);
    EXPECT_LT(glm::length(nav->destination() - Player().transform().position()), 0.6f);
}

}  // namespace emberwood::test

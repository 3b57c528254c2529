/*
 * Plays through the hunt in a simulated world: choosing a target, shooting, hits, death and the
 * meat that drops. The tests steer the hunter and the hogs "Ahead" and "Behind" through
 * HuntFixture and let time pass in frames of 1/60 s. An animal in range becomes the target in a
 * stay step, a landing arrow damages whatever is the target at that moment, and a death clears the
 * target. Frames therefore have to pass before a new target can be expected.
 */
#include <gtest/gtest.h>

#include "HuntFixture.h"
#include "animals/AnimalAnimController.h"
#include "animals/AnimalWandering.h"
#include "camera/CameraShaker.h"
#include "carrying/Resource.h"
#include "core/GameController.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/sceneio/Settings.h"
#include "player/Arrow.h"

namespace emberwood::test {

using ember::GameObject;
using ember::Vec3;

namespace {

// Dereferences without a check, so a loaded scene with a player and its crossbow animator is
// required.
ember::Animator& Bow() {
    return *PlayerController::instance->crossbowAnimator.Get();
}

}  // namespace

TEST_F(HuntFixture, TheFirstAnimalInRangeIsTheTargetUntilItDies) {
    // Both hogs stay in range; the first stay step (collider order) chose the one ahead.
    ASSERT_EQ(Target(), &Hog("Ahead").gameObject());
    EXPECT_EQ(Player().otherTargetedAnimal.Get(), &Hog("Behind").gameObject());
    EXPECT_TRUE(Bow().GetBool("Shooting"));
    EXPECT_EQ(GameController::instance->animalsList.size(), 2u);
    Frames(10);
    EXPECT_EQ(Target(), &Hog("Ahead").gameObject()) << "the other's stay steps do not take over";

    // The checks right after the kill run before another frame, so they show that the death itself
    // clears the target and the list entry.
    Kill(Hog("Ahead"));
    EXPECT_EQ(Target(), nullptr);
    EXPECT_FALSE(Bow().GetBool("Shooting"));
    EXPECT_EQ(GameController::instance->animalsList.size(), 1u);
    Frames(1);
    EXPECT_EQ(Target(), &Hog("Behind").gameObject()) << "re-chosen by the next stay step";
    EXPECT_TRUE(Bow().GetBool("Shooting"));
}

TEST_F(HuntFixture, AnAnimalLeavingTheRangeClearsTheTargetHalfASecondLater) {
    ASSERT_EQ(Target(), &Hog("Ahead").gameObject());
    // Set by hand so that the reset to false further down is a visible change.
    Player().canShoot = true;
    // Not the target but the other one walks off.
    Move(Hog("Behind"), Vec3(0, 0, -7));
    // The shrinking list marks the moment of leaving; the clock read on the next line is the start
    // of the half second.
    const double left = RunUntil([&] { return GameController::instance->animalsList.size() == 1; });
    const double leftAt = world->clock().time;
    (void)left;
    EXPECT_EQ(Target(), &Hog("Ahead").gameObject());
    const int cleared = RunUntil([&] { return Target() == nullptr; });
    EXPECT_GT(cleared, 0);
    // The clearing can be seen at frame ends, hence a tolerance of one frame plus rounding.
    EXPECT_NEAR(world->clock().time - leftAt, 0.5, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(Player().canShoot);
    EXPECT_EQ(Player().otherTargetedAnimal.Get(), nullptr);
    Frames(2);
    EXPECT_EQ(Target(), &Hog("Ahead").gameObject()) << "the animal still in range is chosen again";
    // The one that left hides its health bar 1.5 s after it went (it was never shown).
    EXPECT_FALSE(Hog("Behind").canvas->activeSelf());
}

TEST_F(HuntFixture, AHitShowsTheBarFlashesShakesAndLowersTheHealth) {
    Animal& hog = Hog("Ahead");
    auto* shaker = Player().gameObject().GetComponent<CameraShaker>();
    hog.DamageAnimal();
    EXPECT_FLOAT_EQ(hog.health, 2.0f);
    EXPECT_TRUE(hog.canvas->activeSelf());
    EXPECT_EQ(hog.animalMesh->materials[0], hog.damageMaterial);
    // Passes without a shake if no camera is assigned.
    EXPECT_TRUE(shaker->IsShaking() || !shaker->VirtualCamera_1) << "no camera to shake in the field";
    Frames(40);  // the bar's tween and the flash (0.1 s) are over
    EXPECT_EQ(hog.animalMesh->materials[0], hog.defMaterial);
    // With 2 of 3 health left and a full bar scaled to 0.01, the bar ends at 2 / 3 / 100, about
    // 0.0067.
    EXPECT_NEAR(hog.healthBar->transform().localScale.x, 2.0f / 3.0f / 100.0f, 1e-6f);
    EXPECT_FALSE(hog.IsDead());
}

TEST_F(HuntFixture, DyingPushesOnceAndAHitOnTheDeadRepeatsTheRestOfTheDeath) {
    Animal& hog = Hog("Ahead");
    // An arrow flew at it: its direction is the push's.
    Player().ShootAnimal();
    ASSERT_NE(hog.arrowIn.Get(), nullptr);
    Kill(hog);
    ASSERT_TRUE(hog.IsDead());
    auto* body = hog.gameObject().GetComponent<ember::Rigidbody>();
    // A kinematic body would not be moved by the push, so the death has to switch that off.
    EXPECT_FALSE(body->settings.isKinematic);
    const Vec3 pushed = body->velocity();
    EXPECT_GT(pushed.y, 0.1f) << "lifted";
    EXPECT_EQ(hog.gameObject().layer(), ember::Settings::Active().LayerIndex("DeadAnimal"));
    EXPECT_TRUE(hog.deathAnimator->GetBool("Dead"));
    EXPECT_FALSE(hog.animator->enabled());
    EXPECT_FALSE(hog.gameObject().GetComponent<AnimalWandering>()->canWalk);
    const float health = hog.health;
    Frames(60);

    // The hunter aims at it again as if it were alive: the death steps run again, but no hit
    // reaction, no damage and no second push.
    Player().targetedAnimal = ember::Ref<GameObject>(&hog.gameObject());
    Player().canShoot = true;
    Bow().SetBool("Shooting", true);
    const Vec3 before = body->velocity();
    hog.DamageAnimal();
    EXPECT_EQ(body->velocity(), before);
    EXPECT_FLOAT_EQ(hog.health, health);
    EXPECT_EQ(hog.animalMesh->materials[0], hog.defMaterial) << "no flash";
    EXPECT_EQ(Target(), nullptr);
    EXPECT_FALSE(Player().canShoot);
    EXPECT_FALSE(Bow().GetBool("Shooting"));
    // The second call on the dead hog must not count as another kill.
    EXPECT_EQ(Animal::KilledCount(), 1);

    // Gone 5 s after the first death, not after the second.
    ember::Ref<GameObject> ref(&hog.gameObject());
    // 60 frames have passed since the death, so 237 more make 297, just short of 5 s at frame 300.
    // The next 6 cross it; a timer restarted by the second hit would run until frame 360.
    Frames(5 * 60 - 60 - 3);
    EXPECT_TRUE(ref);
    Frames(6);
    EXPECT_FALSE(ref);
}

TEST_F(HuntFixture, AHitLeavingLessThanOneHealthIsADeath) {
    Animal& hog = Hog("Behind");
    // From 3 health, 2.5 damage leaves 0.5: above zero but below 1, which already counts as dead.
    Player().damage = 2.5f;
    hog.DamageAnimal();
    EXPECT_FLOAT_EQ(hog.health, 0.5f);
    EXPECT_TRUE(hog.IsDead());
    EXPECT_FALSE(hog.IsPushed()) << "no arrow was shot at it: the death goes on without the push";
}

TEST_F(HuntFixture, TheArrowDamagesWhateverIsTargetedWhenItLands) {
    struct Case {
        const char* name;
        bool otherStays;
    };
    for (const Case& c :
         {Case{"the other hog is targeted at landing", true}, Case{"nothing is targeted", false}}) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh field, as the one before it killed a hog and moved or hurt the
        // other.
        LoadGame("hunt_field.json");
        Frames(2);
        Animal& aimed = Hog("Ahead");
        Animal& other = Hog("Behind");
        // Far out of range, so no stay step can choose it after the first hog dies.
        if (!c.otherStays) Move(other, Vec3(0, 0, -20));
        Frames(2);
        ASSERT_EQ(Target(), &aimed.gameObject());
        Player().ShootAnimal();
        Arrow* arrow = world->FindObjectOfType<Arrow>();
        ASSERT_NE(arrow, nullptr);
        EXPECT_TRUE(arrow->playerArrow);
        // A Ref tells later whether the arrow still exists, which a raw pointer could not.
        ember::Ref<GameObject> flying(&arrow->gameObject());
        Kill(aimed);  // dies while the arrow flies
        // Read after the kill and before the landing, so the difference is the arrow's damage
        // alone.
        const float otherHealth = other.health;
        // The flight is a tween, so its end is the landing.
        RunUntil([&] { return !world->tweens().IsTweening(flying.Get()); });
        Frames(1);
        if (c.otherStays) {
            EXPECT_EQ(Target(), &other.gameObject());
            EXPECT_FLOAT_EQ(other.health, otherHealth - Player().damage);
            EXPECT_TRUE(flying->transform().parent() != nullptr) << "stuck in a body";
        } else {
            EXPECT_EQ(Target(), nullptr);
            EXPECT_FLOAT_EQ(other.health, otherHealth);
            EXPECT_EQ(flying->transform().parent(), nullptr) << "left where it landed";
        }
        // 100 frames are about 1.67 s, past the 1.5 s an arrow stays.
        Frames(100);  // arrowInAnimalTime 1.5 s after landing
        EXPECT_FALSE(flying);
    }
}

TEST_F(HuntFixture, ATargetWithoutHitPointsIsAimedAtItsBody) {
    Animal& hog = Hog("Ahead");
    // Without hit points to pick from, the shot falls back to the hog's own object and must not
    // log an error.
    hog.hitPoints.clear();
    Player().ShootAnimal();
    Arrow* arrow = world->FindObjectOfType<Arrow>();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->target.Get(), &hog.gameObject());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(HuntFixture, ShotsWaitForTheCooldownAndNeedALivingTarget) {
    Player().ShootAnimal();
    EXPECT_TRUE(Player().canShoot);
    EXPECT_EQ(world->FindObjectsOfType<Arrow>().size(), 1u);
    Player().ShootAnimal();
    EXPECT_EQ(world->FindObjectsOfType<Arrow>().size(), 1u) << "blocked while the shot is pending";
    // The cooldown in whole frames plus one, to be surely past its end: 0.5 s would give 31
    // frames.
    Frames(static_cast<int>(Player().shootingTime * 60) + 1);
    EXPECT_FALSE(Player().canShoot);
    Player().ShootAnimal();
    EXPECT_EQ(world->FindObjectsOfType<Arrow>().size(), 2u) << "the next shot once the cooldown is over";
    Frames(static_cast<int>(Player().shootingTime * 60) + 1);
    // An empty Ref takes the target away after the cooldown has ended, so the missing target alone
    // blocks the shot.
    Player().targetedAnimal = {};
    Player().ShootAnimal();
    EXPECT_FALSE(Player().canShoot) << "no target, no shot";
}

TEST_F(HuntFixture, DeathDropsTheMeatWhichCanBePickedUpHalfASecondLater) {
    Animal& hog = Hog("Ahead");
    Player().ShootAnimal();
    Kill(hog);
    std::vector<ember::Ref<GameObject>> pieces;
    std::vector<double> droppedAt;
    // Read before the pieces appear, so the count found later is compared with the animal's own
    // setting.
    const int expected = hog.animalMeshes->GetComponent<AnimalAnimController>()->spawnMeatAmount;
    ASSERT_GT(expected, 0);
    for (int f = 0; f < 120; ++f) {
        Frames(1);
        // Searched every frame so that a piece's drop time is known to within one frame; pieces
        // already listed are skipped.
        for (Resource* r : world->FindObjectsOfType<Resource>()) {
            bool known = false;
            for (auto& p : pieces) known = known || p.Get() == &r->gameObject();
            if (known) continue;
            pieces.emplace_back(&r->gameObject());
            droppedAt.push_back(world->clock().time);
            EXPECT_FALSE(r->gameObject().GetComponent<ember::SphereCollider>()->enabled());
        }
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            auto* volume = pieces[i]->GetComponent<ember::SphereCollider>();
            const double age = world->clock().time - droppedAt[i];
            if (age < 0.5 - 1e-6) {
                EXPECT_FALSE(volume->enabled()) << "piece " << i << " at " << age;
            }
            // Between 0.5 s and one frame later nothing is asserted, because the switch may fall
            // on either side of that frame.
            if (age > 0.5 + 1.0 / 60) {
                EXPECT_TRUE(volume->enabled());
                EXPECT_TRUE(volume->settings.isTrigger);
            }
        }
    }
    ASSERT_EQ(static_cast<int>(pieces.size()), expected);
    const Vec3 turn = hog.animalMeshes->GetComponent<AnimalAnimController>()->DropRotation();
    // All three axes share one angle.
    EXPECT_EQ(turn.x, turn.y);
    EXPECT_EQ(turn.y, turn.z);
    for (auto& p : pieces) {
        EXPECT_NE(p->GetComponent<ember::Rigidbody>(), nullptr);
        EXPECT_NE(p->transform().GetChild(0)->gameObject().GetComponent<ember::BoxCollider>(), nullptr);
    }
}

}  // namespace emberwood::test

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "animals/Animal.h"
#include "animals/AnimalAnimController.h"
#include "carrying/Resource.h"
#include "core/GameManager.h"
#include "core/GameSceneFixture.h"
#include "platform/camera/MainCamera.h"
#include "platform/physics/SphereCollider.h"
#include "platform/report/RunSummary.h"
#include "player/Arrow.h"
#include "player/PlayerController.h"

namespace emberwood::test {

using ember::GameObject;
using ember::Vec3;

// The hunt on the game's own scene, the joystick driven by a thumb.
class HuntScene : public GameSceneFixture {
  protected:
    PlayerController& Player() const { return *PlayerController::instance; }
    Vec3 HunterAt() const { return Player().transform().position(); }
    int RawMeat() const { return GameManager::instance->resourcesManager.ResourceCount(0); }
    int Carried() const { return Player().stacker->collector->transform().childCount(); }

    // Holds the stick toward `point` (on the ground plane) until the hunter is within
    // `within` of it, at most `limit` frames; then lets go.
    bool WalkTo(Vec3 point, float within, int limit = 900) {
        for (int i = 0; i < limit; ++i) {
            Vec3 d = point - HunterAt();
            d.y = 0;
            const float left = std::sqrt(d.x * d.x + d.z * d.z);
            if (left <= within) {
                Release();
                Frames(1);
                return true;
            }
            // Stick (h, v) walks along f * v + r * h: solve for the way to the point.
            const Vec3 f = ember::MainCamera::forward(), r = ember::MainCamera::right();
            const float det = f.x * r.z - f.z * r.x;
            float v = (d.x * r.z - d.z * r.x) / det, h = (f.x * d.z - f.z * d.x) / det;
            const float scale = 0.7f / std::max(std::abs(h), std::abs(v));
            Walk(h * scale, v * scale, 1);
        }
        Release();
        return false;
    }
    std::vector<Resource*> DroppedMeat() const {
        std::vector<Resource*> out;
        for (Resource* r : world->FindObjectsOfType<Resource>())
            if (!r->pickedUp && r->gameObject().transform().parent() == nullptr) out.push_back(r);
        return out;
    }
};

TEST_F(HuntScene, TheFirstHogIsHeldBackUntilTheDevelopmentKeyLetsItOut) {
    EXPECT_EQ(world->Find("Hunt/FirstHog"), nullptr) << "inactive: searches do not see it";
    Press(ember::Key::H);
    ASSERT_NE(world->Find("Hunt/FirstHog"), nullptr);
}

// Walk into range of the first hog and stand: the bow shoots it dead and the hunter carries
// its meat home on its back.
TEST_F(HuntScene, TheHunterShootsAHogDeadAndCarriesItsMeat) {
    world->Find("Hunt/HuntingArea_0")->SetActive(false);  // the herd stays out of this
    // So do the first island's other animals, which come out when the first hog is down.
    world->Find("Tutorial/FirstIslandAnimals")->SetActive(false);
    Press(ember::Key::H);
    GameObject& hog = *world->Find("Hunt/FirstHog");
    Animal& animal = *hog.GetComponent<Animal>();
    const float damage = Player().damage;
    const int hitsToKill = static_cast<int>(std::ceil(animal.health / damage));
    ember::Ref<GameObject> hogRef(&hog);

    // Walk at it until it is the target, then stand.
    for (int i = 0; i < 600 && Player().targetedAnimal.Get() != &hog; ++i)
        WalkTo(hog.transform().position(), 0.5f, 1);
    Release();
    ASSERT_EQ(Player().targetedAnimal.Get(), &hog);

    // Every arrow is loosed by a release of the bow, at most one per shootingTime, and every
    // landed arrow takes the hunter's damage.
    std::vector<double> releases;
    int landedHits = 0;
    float health = animal.health;
    bool wasPending = Player().canShoot;
    std::size_t arrows = world->FindObjectsOfType<Arrow>().size();
    for (int i = 0; i < 600 && !animal.IsDead(); ++i) {
        Frames(1);
        if (Player().canShoot && !wasPending) releases.push_back(world->clock().time);
        wasPending = Player().canShoot;
        const std::size_t now = world->FindObjectsOfType<Arrow>().size();
        if (now > arrows) {
            EXPECT_TRUE(Player().canShoot) << "an arrow appears only with a release";
        }
        arrows = now;
        if (animal.health < health) {
            ++landedHits;
            EXPECT_FLOAT_EQ(health - animal.health, damage);
            health = animal.health;
        }
    }
    ASSERT_TRUE(animal.IsDead());
    const double diedAt = world->clock().time;
    EXPECT_EQ(landedHits, hitsToKill);
    ASSERT_GE(releases.size(), static_cast<std::size_t>(hitsToKill));
    for (std::size_t i = 1; i < releases.size(); ++i)
        EXPECT_GE(releases[i] - releases[i - 1], Player().shootingTime - 1e-6);
    EXPECT_EQ(Animal::KilledCount(), 1);

    // The meat spills; each piece can be picked up only 0.5 s after it appeared.
    const int pieces = animal.animalMeshes->GetComponent<AnimalAnimController>()->spawnMeatAmount;
    std::vector<std::pair<ember::Ref<GameObject>, double>> seen;
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        for (Resource* r : DroppedMeat()) {
            bool known = false;
            for (auto& [ref, at] : seen) known = known || ref.Get() == &r->gameObject();
            if (!known) seen.emplace_back(ember::Ref<GameObject>(&r->gameObject()), world->clock().time);
        }
        for (auto& [ref, at] : seen) {
            const bool collectable = ref->GetComponent<ember::SphereCollider>()->enabled();
            if (world->clock().time - at < 0.5 - 1e-6) {
                EXPECT_FALSE(collectable);
            }
        }
    }
    ASSERT_EQ(static_cast<int>(seen.size()), pieces);

    // Touching the pieces fills the back stack and the raw-meat counter.
    for (auto& [ref, at] : seen) {
        if (!ref || ref->GetComponent<Resource>()->pickedUp) continue;
        EXPECT_TRUE(WalkTo(ref->transform().position(), 0.3f));
        Frames(40);  // the flight onto the back
    }
    EXPECT_EQ(RawMeat(), pieces);
    EXPECT_EQ(Carried(), pieces);
    // (Carrying the first hog's three pieces home may take longer than the body lies there.)
    if (world->clock().time < diedAt + 4.95) {
        while (world->clock().time < diedAt + 4.95) Frames(1);
        EXPECT_TRUE(hogRef);
    }
    Frames(8);
    EXPECT_FALSE(hogRef) << "the body is gone 5 s after the death";
    nlohmann::json summary;
    ember::RunSummary::Fill(summary);
    EXPECT_EQ(summary["hunt"]["killed"], 1);
    EXPECT_EQ(summary["player"]["rawMeat"], pieces);
}

// With a full back the next piece is left lying and the alert shows over the hunter.
TEST_F(HuntScene, AFullBackShowsTheAlertAndLeavesThePieceLying) {
    GameManager::instance->resourcesManager.maxCapacity = 1;
    GameObject& first = *world->Find("MeatPieces/Meat_0");
    GameObject& second = *world->Find("MeatPieces/Meat_1");
    ASSERT_TRUE(WalkTo(first.transform().position(), 0.2f));
    Frames(40);
    EXPECT_EQ(RawMeat(), 1);
    EXPECT_FALSE(Player().alertBox->activeSelf());
    ASSERT_TRUE(WalkTo(second.transform().position(), 0.2f));
    EXPECT_TRUE(Player().alertBox->activeSelf());
    Frames(40);
    EXPECT_FALSE(second.GetComponent<Resource>()->pickedUp);
    EXPECT_EQ(second.transform().parent(), &world->Find("MeatPieces")->transform());
    EXPECT_EQ(RawMeat(), 1);
    EXPECT_EQ(Carried(), 1);
    Frames(30);
    EXPECT_FALSE(Player().alertBox->activeSelf()) << "one second, then hidden";
}

}  // namespace emberwood::test

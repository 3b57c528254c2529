/*
 * Checks how payments turn a construction site into a building: the money taken, the flying
 * bundles, the feedback, the stored level and the hologram. Each test fills the store where it
 * needs a special start, loads the scene, calls the site's methods directly and then runs frames
 * at 1/60 s up to the moment it wants to look at. The store has to be filled before the load,
 * because the site and the money take their starting values from it. Results are read from the
 * site's fields, from which objects show, and from the store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "building/Construction.h"
#include "core/GameManager.h"
#include "core/GameWorldFixture.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/haptics/Device.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"

using namespace emberwood;
using emberwood::test::GameWorldFixture;

namespace {

class Sites : public GameWorldFixture {
  protected:
    ember::World& Load() { return LoadGame("building_sites.json"); }
    // A site by its parent's name; found while it is inactive too.
    Construction& Site(const std::string& parent) {
        ember::Transform* site = world->Find(parent)->transform().Find("Site");
        return *site->gameObject().GetComponent<Construction>();
    }
    int& Money() { return GameManager::instance->resourcesManager.moneyCount; }
    // Looks at root objects only, so an effect counts while it stands at the top level under
    // exactly this name. Templates and objects already destroyed are left out.
    int Count(const std::string& name) {
        int n = 0;
        for (ember::GameObject* root : world->Roots())
            if (!root->IsTemplate() && !root->IsDestroyed() && root->name == name) ++n;
        return n;
    }
    // Find passes over inactive objects, so null means hidden as well as absent. Site gets round
    // this by finding the active parent first and asking its transform for the child.
    bool Shown(const std::string& path) { return world->Find(path) != nullptr; }
    // Real seconds of frames at 1/60 s.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
};

TEST_F(Sites, APaymentIsCutToWhatIsMissingAndToTheMoneyHeld) {
    struct Case {
        int paid, value, money;
        // The least of the value offered, the amount still missing and the money held: 95 paid, 20
        // offered and 50 held gives min(20, 5, 50) = 5.
        int taken;
        int bundles;
        bool built;
    };
    const Case cases[] = {
        {95, 20, 50, 5, 5, true},    // only what is missing is taken
        {0, 20, 7, 7, 5, false},     // only the money held
        {0, 12, 500, 12, 5, false},  // at most five bundles fly
        {0, 3, 500, 3, 3, false},    //
        {30, 20, 0, 0, 0, false},    // nothing to pay with: the amount is stored unchanged
        {100, 20, 500, 0, 0, true},  // paid in full: nothing more is taken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("paid " + std::to_string(c.paid) + ", value " + std::to_string(c.value) + ", money " +
                     std::to_string(c.money));
        store().DeleteAll();
        store().SetInt("Bridge_1constructionHaveItems", c.paid);
        store().SetInt("moneyCount", c.money);
        Load();
        Construction& site = Site("Bridge_1");
        site.AddMoneyToConstruction(c.value, nullptr);
        EXPECT_EQ(Money(), c.money - c.taken);
        EXPECT_EQ(site.constructionHaveItems, std::min(100, c.paid + c.taken));
        if (c.paid < 100) {
            EXPECT_EQ(store().GetInt("moneyCount", -1), c.money - c.taken);
            EXPECT_EQ(store().GetInt("Bridge_1constructionHaveItems", -1), c.paid + c.taken);
            EXPECT_EQ(site.priceTxt->text, std::to_string(100 - c.paid - c.taken));
        }
        EXPECT_EQ(Count("MoneyBox"), c.bundles);
        Frames(1);
        // The building appears 0.6 flight times (0.3 s) after the last payment, not before.
        Seconds(0.25);
        // 16 frames have run, about 0.27 s, so only a site paid before the load may show its
        // building here. The six frames that follow reach about 0.37 s, past the 0.3 s mark.
        EXPECT_EQ(Shown("Bridge_1/Built"), c.built && c.paid >= 100);
        Seconds(0.1);
        EXPECT_EQ(Shown("Bridge_1/Built"), c.built);
        EXPECT_EQ(Shown("Bridge_1/Site"), !c.built);
        Seconds(0.5);
        EXPECT_EQ(Count("MoneyBox"), 0);  // every bundle landed and went
    }
}

TEST_F(Sites, FinishingShowsTheBuildingWithItsFeedbackAndKicksAHunterStandingTooClose) {
    store().SetInt("Bridge_1constructionHaveItems", 90);
    Load();
    // Cleared after the load, so the check below sees only vibrations made by finishing the site.
    ember::Device::ClearVibrations();
    Site("Bridge_1").AddMoneyToConstruction(20, nullptr);
    // At 0.4 s the building is up, but the shake is due at 0.3 + 0.12 = 0.42 s. The noise gain is
    // therefore read only after the second wait.
    Seconds(0.4);
    EXPECT_TRUE(Shown("Bridge_1/Built"));
    Seconds(0.2);  // the bundles land at 0.5 s, the shake starts 0.12 s after the building
    EXPECT_TRUE(Shown("FarShore"));
    EXPECT_FALSE(Shown("Sign"));
    EXPECT_EQ(Count("VFX_BuildingSpawn"), 1);
    EXPECT_GT(Count("VFX_MoneyThrow"), 0);
    EXPECT_FALSE(ember::Device::Vibrations().empty());
    EXPECT_GT(world->Find("CameraRig/Spare")->GetComponent<ember::VirtualCamera>()->noiseAmplitudeGain, 0);
    // The hunter stood 2 m from the new building: it is put on the kick point, at its own height.
    const ember::Vec3 at = PlayerController::instance->gameObject().transform().position();
    EXPECT_NEAR(at.x, 5, 1e-4f);
    EXPECT_NEAR(at.z, 3, 1e-4f);
    EXPECT_EQ(store().GetInt("levelIndex", -1), 1);
}

TEST_F(Sites, ASiteStoredAsPaidIsBuiltAtStartWithoutFeedback) {
    store().SetInt("Bridge_1constructionHaveItems", 100);
    Load();
    EXPECT_TRUE(Shown("Bridge_1/Built"));
    EXPECT_FALSE(Shown("Bridge_1/Site"));
    EXPECT_TRUE(Shown("FarShore"));
    EXPECT_FALSE(Shown("Sign"));
    EXPECT_EQ(store().GetInt("levelIndex", -1), 1);
    // Half a second is longer than the 0.42 s at which the shake follows a payment, so feedback
    // set off by the load would have shown by now.
    Frames(30);
    EXPECT_EQ(Count("VFX_BuildingSpawn"), 0);
    EXPECT_TRUE(ember::Device::Vibrations().empty());
    EXPECT_EQ(world->Find("CameraRig/Spare")->GetComponent<ember::VirtualCamera>()->noiseAmplitudeGain, 0);
    EXPECT_EQ(PlayerController::instance->gameObject().transform().position(), ember::Vec3(0.0f));
}

// Bridge_1 brings level 1, so finishing it with the one coin still missing must leave the higher
// stored 5 in place, for both the reached and the unlocked level.
TEST_F(Sites, TheStoredLevelNeverGoesDown) {
    store().SetInt("levelIndex", 5);
    store().SetInt("unlockLevelIndex", 5);
    store().SetInt("Bridge_1constructionHaveItems", 99);
    Load();
    Site("Bridge_1").AddMoneyToConstruction(20, nullptr);
    Seconds(0.5);
    EXPECT_TRUE(Shown("Bridge_1/Built"));
    EXPECT_EQ(store().GetInt("levelIndex", -1), 5);
    EXPECT_EQ(store().GetInt("unlockLevelIndex", -1), 5);
}

TEST_F(Sites, ALockedSiteTakesNoMoneyUntilABridgeReachesItsLevel) {
    Load();
    Construction& lodge = Site("Lodge");
    EXPECT_FALSE(lodge.unlocked);
    EXPECT_TRUE(Shown("Lodge/Site/UIBox/Lock"));
    EXPECT_FALSE(Shown("Lodge/Site/UIBox/Price"));
    EXPECT_EQ(lodge.unlockTxt->text, "Lvl. 2");
    lodge.AddMoneyToConstruction(20, nullptr);
    EXPECT_EQ(Money(), 500);
    EXPECT_EQ(lodge.constructionHaveItems, 0);

    // The first bridge reaches level 1: not enough.
    Site("Bridge_1").AddMoneyToConstruction(100, nullptr);
    // The wait covers the 0.3 s before the building appears, so the bridge's level has been
    // counted when the lodge is checked.
    Seconds(0.5);
    EXPECT_FALSE(lodge.unlocked);
    // The second reaches level 2: the lodge opens at once, and stays open on the next start.
    Site("Bridge_2").AddMoneyToConstruction(40, nullptr);
    Seconds(0.5);
    EXPECT_EQ(store().GetInt("unlockLevelIndex", -1), 2);
    EXPECT_TRUE(lodge.unlocked);
    EXPECT_FALSE(Shown("Lodge/Site/UIBox/Lock"));
    EXPECT_TRUE(Shown("Lodge/Site/UIBox/Price"));
    lodge.AddMoneyToConstruction(20, nullptr);
    EXPECT_EQ(lodge.constructionHaveItems, 20);

    // Loading again without clearing the store acts as a restart: the open lock and the 20 paid
    // have to come from the store. The lodge is looked up afresh, since the reference above was
    // taken before this load.
    Load();
    EXPECT_TRUE(Site("Lodge").unlocked);
    EXPECT_TRUE(Shown("Lodge/Site/UIBox/Price"));
    EXPECT_EQ(Site("Lodge").constructionHaveItems, 20);
}

TEST_F(Sites, TheHologramGrowsInShrinksAwayAndGrowsAgainFromWhereTheShrinkLeftIt) {
    Load();
    Construction& site = Site("Bridge_1");
    site.OnTriggerEnterConstruction();
    ember::GameObject* hologram = world->Find("Bridge_1/Site/Hologram");
    ASSERT_NE(hologram, nullptr);
    Seconds(0.8);
    EXPECT_NEAR(hologram->transform().localScale.x, 1, 1e-4f);
    EXPECT_NEAR(world->Find("Bridge_1/Site/UIBox")->transform().localScale.x, 1.2f, 1e-4f);

    site.OnTriggerExitConstruction();
    Seconds(0.1);
    const float midway = hologram->transform().localScale.x;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    site.OnTriggerEnterConstruction();  // back on before the shrink ends
    Frames(1);
    // A growth that began again from zero would be below midway in its first frame, so this lower
    // limit shows that it carries on from the current scale.
    EXPECT_GE(hologram->transform().localScale.x, midway - 1e-4f);
    // A full shrink ends within 0.3 s, as the last step of this test shows, so one left running
    // would have switched the hologram off during this wait.
    Seconds(0.8);
    EXPECT_TRUE(Shown("Bridge_1/Site/Hologram"));  // the stopped shrink never switches it off
    EXPECT_NEAR(hologram->transform().localScale.x, 1, 1e-4f);

    site.OnTriggerExitConstruction();
    Seconds(0.3);
    EXPECT_FALSE(Shown("Bridge_1/Site/Hologram"));
    EXPECT_NEAR(world->Find("Bridge_1/Site/UIBox")->transform().localScale.x, 1, 1e-4f);
}

}  // namespace

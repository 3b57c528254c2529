/*
 * Checks the upgrade panel from opening to purchase and restart: what each button shows and
 * allows, what a purchase changes in the world and the store, and what a later load brings back.
 * Most tests set stored values, load the scene, open the panel and call a button's click method
 * directly. A stored level of -1 means nothing bought, and each purchase adds one. The panel fills
 * its button list over several frames, so a test has to let it finish before it uses a button.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "building/UpgradeBtn.h"
#include "building/UpgradeBuilding.h"
#include "building/UpgradeEffects.h"
#include "building/UpgradePanel.h"
#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/GameWorldFixture.h"
#include "core/TutorialProgress.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"

using namespace emberwood;
using emberwood::test::GameWorldFixture;

namespace {

class Upgrades : public GameWorldFixture {
  protected:
    ember::World& Load() { return LoadGame("building_upgrades.json"); }
    GameManager& Game() { return *GameManager::instance; }
    UpgradeBuilding& Building() { return *world->Find("UpgradeBuilding")->GetComponent<UpgradeBuilding>(); }
    UpgradePanel& Panel() { return *Building().upgradePanel; }
    // The index is the kind of upgrade: 0 damage, 1 capacity, 2 helpers. A button joins the list
    // only when it comes in, and at() throws for one that is not there yet, so call Open first.
    UpgradeBtn& Button(int i) { return *Panel().upgradeBtnsList.at(i); }
    // Opens the panel and waits until every button is in.
    void Open() {
        // Buttons come in 0.1 s apart, so the third is there after about 0.2 s; 40 frames give it
        // about 0.67 s.
        Building().ShowUpgradePanel();
        Frames(40);
    }
    void Close() {
        Building().HideUpgradePanel();
        Frames(90);
    }
    // Gives one flag per path, true when an active object is found there. Opening the panel moves
    // the hunter under HunterPlace, so paths that begin at Hunter are used only in a test that
    // leaves the panel closed.
    std::vector<bool> Active(std::initializer_list<const char*> paths) {
        std::vector<bool> out;
        for (const char* path : paths) out.push_back(world->Find(path) != nullptr);
        return out;
    }
    // Which of the player's bow models (or range volumes) show, wherever the hunter stands.
    static std::vector<bool> Shown(const std::vector<ember::Ref<ember::GameObject>>& objects) {
        std::vector<bool> out;
        for (const auto& o : objects) out.push_back(o && o->activeInHierarchy());
        return out;
    }
    // A missing label becomes a readable text, so the comparison fails with a message instead of
    // following a null reference.
    static std::string Label(const ember::Ref<ember::Text>& text) { return text ? text->text : "<none>"; }
};

TEST_F(Upgrades, ButtonsShowLevelAndNextPriceUpToMax) {
    struct Case {
        int storedLevel;
        int money;
        // The label runs two ahead of the stored level: -1 shows Lv.1 and 2 shows Lv.4. The price
        // is that of the next purchase, so after level 0 is bought for 100 the button asks 250.
        const char* level;
        const char* price;
        bool interactable;
    };
    const Case cases[] = {
        {-1, 1000, "   Lv.1", "100", true},
        {0, 1000, "   Lv.2", "250", true},
        {1, 1000, "   Lv.3", "400", true},
        {2, 100000, "   Lv.4", "MAX", false},  // maxed: not for sale at any money
        {-1, 100, "   Lv.1", "100", true},     // money equal to the price is enough
        {-1, 99, "   Lv.1", "100", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.storedLevel) + ", money " + std::to_string(c.money));
        store().DeleteAll();
        store().SetInt("DamageupgradeIndex", c.storedLevel);
        store().SetInt("moneyCount", c.money);
        Load();
        Open();
        UpgradeBtn& damage = Button(0);
        EXPECT_EQ(Label(damage.upgradeStatusTxt), "Damage");
        EXPECT_EQ(Label(damage.lvlTxt), c.level);
        EXPECT_EQ(Label(damage.priceTxt), c.price);
        EXPECT_EQ(damage.interactable, c.interactable);
        // Compares two truths: the background has the disabled colour exactly when the button
        // cannot be used. A button greyed but usable, or the reverse, fails.
        EXPECT_EQ(damage.bgImg->color == damage.disableColor, !c.interactable);
        EXPECT_EQ(Errors(), std::vector<std::string>{});
    }
}

TEST_F(Upgrades, ThePanelOpensWithItsButtonsOneAfterTheOtherAndOpeningAgainAddsNothing) {
    Load();
    // Taken before the panel opens, because opening gives the hunter a new parent.
    ember::GameObject* hunter = world->Find("Hunter");
    Building().ShowUpgradePanel();
    Frames(1);
    EXPECT_EQ(Panel().upgradeBtnsList.size(), 1u);  // the next ones follow 0.1 s apart
    // Seven frames in all, about 0.12 s: past the second button's time at 0.1 s and before the
    // third's at 0.2 s.
    Frames(6);
    EXPECT_EQ(Panel().upgradeBtnsList.size(), 2u);
    Frames(60);
    ASSERT_EQ(Panel().upgradeBtnsList.size(), 3u);
    // The platform is up, the hunter parked on it and the upgrade view live.
    ember::GameObject* platform = world->Find("UpgradeSpot/Platform");
    ASSERT_NE(platform, nullptr);
    EXPECT_NEAR(platform->transform().position().y, 0.25f, 1e-4f);
    EXPECT_EQ(&hunter->transform().parent()->gameObject(), world->Find("UpgradeSpot/HunterPlace"));
    EXPECT_NEAR(glm::length(hunter->transform().localPosition), 0.0f, 1e-4f);
    EXPECT_EQ(world->Find("CameraRig/UpgradeView")->GetComponent<ember::VirtualCamera>()->priority(), 1);
    EXPECT_EQ(world->Find("CameraRig/PlayView")->GetComponent<ember::VirtualCamera>()->priority(), 0);
    EXPECT_FALSE(world->Find("UI/TutorialArrow"));

    Close();
    EXPECT_FALSE(world->Find("UI/UpgradePanel"));
    EXPECT_FALSE(world->Find("UpgradeSpot/Platform"));
    EXPECT_TRUE(world->Find("UI/TutorialArrow"));
    EXPECT_EQ(world->Find("CameraRig/PlayView")->GetComponent<ember::VirtualCamera>()->priority(), 1);

    // Opens the panel for the second and third time. Buttons created anew at each opening would
    // leave more than three children under the collector, even if the old ones were switched off.
    Open();
    Close();
    Open();
    ember::GameObject* collector = world->Find("UI/UpgradePanel/Buttons");
    EXPECT_EQ(collector->transform().childCount(), 3);
    EXPECT_EQ(Panel().upgradeBtnsList.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Button(i).gameObject().activeInHierarchy()) << i;
    // The damage button's icon was made once.
    EXPECT_EQ(Button(0).iconHolder->transform().childCount(), 1);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(Upgrades, BuyingDamageRaisesItShowsTheNextBowAndStoresLevelValueAndMoney) {
    Load();
    Open();
    // The first purchase costs 100 of the 1000 held and the second 250, which leaves 900 and then
    // 650.
    Button(0).OnClickUpgrade();
    EXPECT_FLOAT_EQ(PlayerController::instance->damage, 3);
    EXPECT_EQ(Game().resourcesManager.moneyCount, 900);
    EXPECT_EQ(Game().UpgradeLevel(GameManager::kDamageUpgrade), 0);
    // Level 0 keeps bow 0 (there is no bow before it to put away).
    EXPECT_EQ(Shown(PlayerController::instance->bowUpgrades), (std::vector<bool>{true, false, false}));
    Button(0).OnClickUpgrade();
    EXPECT_FLOAT_EQ(PlayerController::instance->damage, 4.5f);
    EXPECT_EQ(Shown(PlayerController::instance->bowUpgrades), (std::vector<bool>{false, true, false}));
    // The fallback is -9 because -1 is a real level; a key that was not written cannot pass for
    // nothing bought.
    EXPECT_EQ(store().GetInt("DamageupgradeIndex", -9), 1);
    EXPECT_FLOAT_EQ(store().GetFloat("damage", 0), 4.5f);
    EXPECT_FLOAT_EQ(store().GetFloat("Damage", 0), 4.5f);
    EXPECT_EQ(store().GetInt("moneyCount", 0), 650);
    EXPECT_EQ(Label(Button(0).lvlTxt), "   Lv.3");
    EXPECT_EQ(Label(Button(0).priceTxt), "400");
}

// The pointing hand shows on the panel only while the first purchase is the tutorial's due
// step; that purchase completes the step and puts the hand away, any other leaves both alone.
TEST_F(Upgrades, TheTutorialsHandShowsForTheUpgradeStepAndGoesWithThePurchase) {
    struct Case {
        std::optional<int> due;
        bool handOnOpen;
        int reported;  // -1: nothing reported
    };
    // Step 9 is the one the panel answers to. The steps on either side of it and no tutorial at
    // all must leave the hand hidden and report nothing, while the purchase itself goes through in
    // each case.
    for (const Case& c :
         {Case{9, true, 9}, Case{5, false, -1}, Case{10, false, -1}, Case{std::nullopt, false, -1}}) {
        SCOPED_TRACE(c.due ? std::to_string(*c.due) : "no tutorial");
        store().DeleteAll();
        Load();
        // Shared with the callback, which stays installed after this pass of the loop and so must
        // not refer to a local variable that has gone.
        auto reported = std::make_shared<int>(-1);
        ember::Ref<ember::GameObject> hand(world->Find("UI/TutorialHand"));
        TutorialProgress::Install([due = c.due] { return due; }, [reported](int step) { *reported = step; });
        TutorialProgress::InstallHand([hand] { return hand.Get(); });
        Open();
        EXPECT_EQ(hand->activeSelf(), c.handOnOpen);
        Button(1).OnClickUpgrade();
        EXPECT_EQ(*reported, c.reported);
        EXPECT_FALSE(hand->activeSelf());
        EXPECT_EQ(Game().UpgradeLevel(1), 0);
    }
}

TEST_F(Upgrades, BuyingTheLastAffordableUpgradeGreysOutEveryButtonItCannotPayFor) {
    // The first prices are 100, 40 and 200, so 140 pays for exactly one damage and one capacity
    // upgrade.
    store().SetInt("moneyCount", 140);
    Load();
    Open();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Button(i).interactable, i < 2) << i;  // 200 for a helper is too much
    Button(1).OnClickUpgrade();                         // 40: 100 left, still enough for damage
    EXPECT_TRUE(Button(0).interactable);
    EXPECT_FALSE(Button(1).interactable);  // 120 now
    Button(0).OnClickUpgrade();            // 100: nothing left
    EXPECT_EQ(Game().resourcesManager.moneyCount, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Button(i).interactable) << i;
        EXPECT_EQ(Button(i).bgImg->color, Button(i).disableColor) << i;
    }
    // A press, a release or a purchase on a greyed button does nothing.
    const ember::Vec3 scale = Button(2).upgradeBtnTransform->transform().localScale;
    Button(2).OnPointerDown();
    Button(2).OnClickUpgrade();
    Frames(20);
    EXPECT_EQ(Button(2).upgradeBtnTransform->transform().localScale, scale);
    EXPECT_EQ(Game().resourcesManager.moneyCount, 0);
    EXPECT_EQ(Game().UpgradeLevel(GameManager::kHunterUpgrade), -1);
}

TEST_F(Upgrades, CapacityIsSharedByEveryHelperSlotHiredOrNot) {
    // The share is rounded down: 25.7 / 3 is about 8.57 and gives 8, where rounding to the nearest
    // would give 9. With no slots the result is 0 instead of a division by zero.
    EXPECT_EQ(UpgradeEffects::HelperCapacity(25.7f, 3), 8);
    EXPECT_EQ(UpgradeEffects::HelperCapacity(10.9f, 3), 3);
    EXPECT_EQ(UpgradeEffects::HelperCapacity(10, 0), 0);
    Load();
    Open();
    Button(1).OnClickUpgrade();  // 20.7 + 5
    EXPECT_FLOAT_EQ(Game().resourcesManager.maxCapacity, 25.7f);
    // No helper has been hired here, yet the capacity is still split over three slots.
    EXPECT_EQ(Game().resourcesManager.helperCapacity, 8);
    EXPECT_FLOAT_EQ(store().GetFloat("maxCapacity", 0), 25.7f);
    EXPECT_FLOAT_EQ(store().GetFloat("Capacity", 0), 25.7f);
    EXPECT_EQ(store().GetInt("CapacityupgradeIndex", -9), 0);
}

TEST_F(Upgrades, TheFirstHelperBringsTheFirstRangeAndStandsOnItsOwn) {
    Load();
    Open();
    Button(2).OnClickUpgrade();
    EXPECT_EQ(Shown(PlayerController::instance->ranges), (std::vector<bool>{true, false, false}));
    ember::GameObject* helper = world->Find("Helper_0");
    ASSERT_NE(helper, nullptr);  // found at the top level
    // A hired helper leaves its Helpers parent, so it is found by its bare name. The second one is
    // still inactive and cannot be found under Helpers until the next purchase.
    EXPECT_EQ(helper->transform().parent(), nullptr);
    EXPECT_FALSE(world->Find("Helpers/Helper_1"));
    EXPECT_EQ(store().GetInt("HunterupgradeIndex", -9), 0);
    EXPECT_EQ(store().GetInt("Hunter", -9), 0);
    Button(2).OnClickUpgrade();
    EXPECT_EQ(Shown(PlayerController::instance->ranges), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(world->Find("Helper_1"));
}

TEST_F(Upgrades, StoredLevelsAreShownAgainAtStartAndLevelsBeyondTheSceneAreCut) {
    struct Case {
        int damage;
        int hunter;
        // Bows and ranges replace one another, so at most one of each shows, while helpers add up:
        // helper level 1 shows Range_1 alone but both Helper_0 and Helper_1. At -1 there is no
        // range or helper, but Bow_0 is still shown.
        std::vector<bool> shown;  // Bow_0..2, Range_0..2, Helper_0..2
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {-1, -1, {true, false, false, false, false, false, false, false, false}, {}},
        {2, 1, {false, false, true, false, true, false, true, true, false}, {}},
        // A level the record sells but the scene cannot show (a fourth helper) is cut to the last.
        {2,
         3,
         {false, false, true, false, false, true, true, true, true},
         {"GameManager: stored Hunter level 3 is outside -1..2; using 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("damage " + std::to_string(c.damage) + ", hunter " + std::to_string(c.hunter));
        store().DeleteAll();
        // Cleared before the load, which is when a level out of range is reported, so that each
        // case sees only its own errors.
        log.Clear();
        store().SetInt("DamageupgradeIndex", c.damage);
        store().SetInt("HunterupgradeIndex", c.hunter);
        Load();
        EXPECT_EQ(Active({"Hunter/Bow_0", "Hunter/Bow_1", "Hunter/Bow_2", "Hunter/Range_0", "Hunter/Range_1",
                          "Hunter/Range_2", "Helper_0", "Helper_1", "Helper_2"}),
                  c.shown);
        EXPECT_EQ(Errors(), c.errors);
    }
}

}  // namespace

/*
 * Checks the HUD's counters and money pop-up against a small scene, driving them through the
 * ResourcesManager and UIController that the scene creates. Start loads the scene and runs one
 * frame, after which a test changes counts and reads the label texts back from the object tree.
 * Saved values have to be in the store before Start, because they are restored while the scene
 * starts up. Animations advance only when a test runs frames.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "GameWorldFixture.h"
#include "core/GameManager.h"
#include "core/UIController.h"
#include "platform/tween/TweenService.h"

using namespace emberwood;
using emberwood::test::GameWorldFixture;

namespace {

class HudCounters : public GameWorldFixture {
  protected:
    void SetUp() override {
        unsetenv("EMBER_DATA");  // the pop-up's animation set comes from the game's data
        GameWorldFixture::SetUp();
    }
    void Start() {
        // Loading comes first because both pointers are taken from objects of the new scene; they
        // hold only as long as that world does.
        LoadGame("core_hud.json");
        resources = &GameManager::instance->resourcesManager;
        panel = UIController::instance->inGamePanel.Get();
    }
    ember::GameObject* Box(const char* name) { return world->Find(std::string("UI/Panel/") + name); }
    // World::Find does not return a hidden box, so a null here reads as "(hidden)" and a
    // comparison fails with a clear text instead of a crash.
    std::string Label(const char* name) {
        ember::Transform* count = Box(name) ? Box(name)->transform().Find("Count") : nullptr;
        return count ? count->gameObject().GetComponent<ember::Text>()->text : "(hidden)";
    }
    ResourcesManager* resources = nullptr;
    InGamePanel* panel = nullptr;
};

TEST_F(HudCounters, AtStartTheCountersShowTheRestoredCountsAndHideEmptyOnes) {
    store().SetFloat("maxCapacity", 12.5f);
    Start();
    EXPECT_EQ(Label("Money"), "25");
    EXPECT_EQ(Box("Raw"), nullptr);          // 0 raw meat: hidden although the scene shows it
    EXPECT_EQ(Label("Cooked"), "3 / 12.5");  // shown although the scene hides it
    EXPECT_TRUE(Errors().empty());
}

TEST_F(HudCounters, ResourceCountersShowCountOfCapacityAndHideAtZero) {
    Start();
    resources->UpdateResourceCount(1, 0);
    EXPECT_EQ(Label("Raw"), "1 / 10");
    resources->UpdateResourceCount(-1, 0);
    EXPECT_EQ(Box("Raw"), nullptr);
    resources->UpdateResourceCount(3, 0);
    EXPECT_EQ(Label("Raw"), "3 / 10");
    EXPECT_EQ(Label("Cooked"), "3 / 10");  // every resource shows the carrying capacity

    resources->UpdateResourceCount(1, 0);
    // Setting the field alone leaves the labels as they are; the new capacity shows only once the
    // panel is told to rewrite its text.
    resources->maxCapacity = 15;
    panel->UpdateMaxCapacityText();
    EXPECT_EQ(Label("Raw"), "4 / 15");
    EXPECT_EQ(Label("Cooked"), "3 / 10");  // only the raw-meat counter is rewritten

    // 3 + 1 - 4 = 0, so the box hides again.
    resources->UpdateResourceCount(-4, 0);
    panel->UpdateMaxCapacityText();  // rewritten but left hidden
    EXPECT_EQ(Box("Raw"), nullptr);
    // The hidden box cannot be found by its path from the world, so the search starts at the
    // visible panel and steps down through its transforms.
    EXPECT_EQ(world->Find("UI/Panel")
                  ->transform()
                  .Find("Raw")
                  ->Find("Count")
                  ->gameObject()
                  .GetComponent<ember::Text>()
                  ->text,
              "0 / 15");

    panel->UpdateResourceCountTxt(1, 2);
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"InGamePanel: no resource counter with index 2 (the HUD has 2)"}));
}

TEST_F(HudCounters, ThreeMoneyChangesInOneFrameAreThreeWritesAndOnePunch) {
    Start();
    ember::GameObject* label = &Box("Money")->transform().Find("Count")->gameObject();
    Frames(30);  // the punch of the start-up display has played out
    ASSERT_FALSE(ember::IsTweening(*label));
    for (int money : {26, 27, 28}) {
        resources->UpdateMoneyCount(1);
        EXPECT_EQ(store().GetInt("moneyCount", 0), money);
        EXPECT_EQ(Label("Money"), std::to_string(money));
    }
    // Three changes started one tween between them, counted over all tweens and not just this
    // label's.
    EXPECT_EQ(ember::Tweens().Count(), 1u);
    float largest = 0;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        largest = std::max(largest, std::abs(label->transform().localScale.x - 1));
        // Adding 0 leaves the money at 28 but still goes through the counter's update. Were the
        // punch restarted each time, it could still be running after the ten frames below.
        resources->UpdateMoneyCount(0);  // a change while the punch runs does not restart it
    }
    EXPECT_GT(largest, 0.02f);
    Frames(10);
    EXPECT_FALSE(ember::IsTweening(*label));
    EXPECT_FLOAT_EQ(label->transform().localScale.x, 1);
    // With the first punch over, the next change starts a new one: 28 - 8 = 20.
    resources->UpdateMoneyCount(-8);
    EXPECT_EQ(Label("Money"), "20");
    EXPECT_TRUE(ember::IsTweening(*label));
}

TEST_F(HudCounters, TheMoneyPopUpShowsThePlusAmountAndPlaysOnce) {
    Start();
    auto* anim = UIController::instance->moneyPopUpAnim.Get();
    ember::GameObject& popUp = anim->gameObject();
    Frames(2);
    EXPECT_FLOAT_EQ(popUp.transform().localScale.x, 0);
    UIController::instance->PopUpMoney(12);
    EXPECT_EQ(UIController::instance->moneyText->text, "+12");
    // Twelve frames are 0.2 s, in the middle of the animation; the 60 after them add a full
    // second, by which time it has gone back to its hidden state at scale 0.
    Frames(12);
    EXPECT_EQ(anim->CurrentStateName(), "moneyPopUp_Anim");
    EXPECT_GT(popUp.transform().localScale.x, 0.5f);
    Frames(60);
    EXPECT_EQ(anim->CurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(popUp.transform().localScale.x, 0);
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

}  // namespace

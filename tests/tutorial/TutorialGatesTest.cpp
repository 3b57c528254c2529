#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "core/GameManager.h"
#include "platform/haptics/Device.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorialMoney.h"

using namespace emberwood;
using emberwood::test::TutorialFixture;

namespace {

class TutorialGatesTest : public TutorialFixture {
  protected:
    void StartAt(int step) {
        store().DeleteAll();
        if (step > 0) store().SetInt("activeTutorialIndex", step);
        LoadGame("tutorial_gates.json");
    }
    // Puts a fresh item on the stack of `stackPath`.
    void PutItem(const std::string& stackPath) {
        world->CreateObject("Item", &Object(stackPath + "/Items").transform());
    }
    void ClearItems(const std::string& stackPath) {
        const std::vector<ember::GameObject*> items = Object(stackPath + "/Items").transform().Children();
        for (ember::GameObject* item : items) ember::Destroy(item);
    }
    ResourcesManager& Resources() { return GameManager::instance->resourcesManager; }
    TutorialMoney& Money() { return *Object("StartingMoney/Pile").GetComponent<TutorialMoney>(); }
    int Due() { return Tutorial().activeTutorialIndex; }
};

// Each stack gate completes its step the frame after the stack holds something, and only
// while its step is due; a stack that already holds meat when its step becomes due completes
// it in the next frame.
TEST_F(TutorialGatesTest, StackGatesCompleteTheirStepWhileTheStackHoldsAnItem) {
    struct Case {
        const char* stack;
        int step;
    };
    for (const Case& c : {Case{"GrillRaw", 4}, Case{"CounterCooked", 6}}) {
        SCOPED_TRACE(c.stack);
        // Not due: nothing happens however long the item lies there.
        StartAt(c.step - 1);
        PutItem(c.stack);
        Frames(5);
        EXPECT_EQ(Due(), c.step - 1);
        // It becomes due while the item lies there: done on the next frame.
        Tutorial().OnCompleteTutorialStep(c.step - 1);
        ASSERT_EQ(Due(), c.step);
        Frames(1);
        EXPECT_EQ(Due(), c.step + 1);
        EXPECT_EQ(StoredStep(), c.step + 1);

        // Due with an empty stack: waits, and completes the frame after the first item lands.
        StartAt(c.step);
        Frames(5);
        EXPECT_EQ(Due(), c.step);
        PutItem(c.stack);
        Frames(1);
        EXPECT_EQ(Due(), c.step + 1);
    }
}

TEST_F(TutorialGatesTest, CookedMeatNeedsMoreThanTwoPieces) {
    struct Case {
        int carried;
        bool done;
    };
    for (const Case& c : {Case{0, false}, Case{2, false}, Case{3, true}, Case{7, true}}) {
        SCOPED_TRACE(c.carried);
        StartAt(5);
        Resources().UpdateResourceCount(c.carried, 1);
        Frames(3);
        EXPECT_EQ(Due(), c.done ? 6 : 5);
    }
}

TEST_F(TutorialGatesTest, AGateWithoutAStackSaysSoOnce) {
    StartAt(4);
    Frames(10);
    EXPECT_EQ(log.Count("TutorialRawMeatStacker NoStack: no Stacker on this object; the step is never done"),
              1);
    EXPECT_EQ(Due(), 4);
}

TEST_F(TutorialGatesTest, StartingPileFliesTwoBundlesPerPassThenStepZero) {
    StartAt(0);
    Money().StartMoneyPickUp();
    EXPECT_TRUE(Money().collecting());
    EXPECT_EQ(Object("UI/PopUp/Amount").GetComponent<ember::Text>()->text, "+20");
    // The first pass takes the top two bundles at once, onto the hunter.
    EXPECT_EQ(Object("StartingMoney/Pile").transform().childCount(), 2);
    EXPECT_EQ(Object("Hunter").transform().childCount(), 2);
    // Collecting again meanwhile is ignored.
    Money().StartMoneyPickUp();
    EXPECT_EQ(Object("StartingMoney/Pile").transform().childCount(), 2);
    // 0.1 s of real time later the next pass takes the other two.
    Frames(7);
    EXPECT_EQ(Object("StartingMoney/Pile").transform().childCount(), 0);
    EXPECT_EQ(Due(), 0);
    // The bundles pay on landing, 5 each, and are gone; the pass that finds the pile empty
    // reports step 0.
    Frames(30);
    EXPECT_EQ(Resources().moneyCount, 20);
    EXPECT_EQ(store().GetInt("moneyCount", -1), 20);
    EXPECT_EQ(Object("Hunter").transform().childCount(), 0);
    EXPECT_EQ(ember::Device::Vibrations().size(), 4u);
    EXPECT_FALSE(Money().collecting());
    EXPECT_EQ(Due(), 1);
    EXPECT_EQ(StoredStep(), 1);
}

// The game may be killed at any frame of the collection; started again on what was stored, the
// hunter must end with the pile's 20 money, no more and no less.
TEST_F(TutorialGatesTest, AKillDuringTheCollectionNeitherLosesNorRepaysABundle) {
    for (int killAt = 1; killAt <= 40; ++killAt) {
        SCOPED_TRACE("killed " + std::to_string(killAt) + " frames into the collection");
        StartAt(0);
        Money().StartMoneyPickUp();
        Frames(killAt);
        // What a killed game leaves is what it had stored: start again from the store alone
        // (this scene has no game controller to restore the money, so the test does).
        LoadGame("tutorial_gates.json");
        Resources().SetUpResourcesSave();
        if (Due() == 0) {
            Money().StartMoneyPickUp();
            Frames(40);
        }
        EXPECT_EQ(Due(), 1);
        EXPECT_EQ(Resources().moneyCount, 20);
        EXPECT_EQ(store().GetInt("moneyCount", -1), 20);
    }
}

TEST_F(TutorialGatesTest, AnEmptyPileReportsStepZeroEvenWhenNotDue) {
    StartAt(0);
    const std::vector<ember::GameObject*> bundles = Object("StartingMoney/Pile").transform().Children();
    for (ember::GameObject* bundle : bundles) ember::Destroy(bundle);
    Money().StartMoneyPickUp();
    EXPECT_EQ(Due(), 1);  // an empty pile: no pop-up, step 0 at once
    EXPECT_EQ(Object("UI/PopUp/Amount").GetComponent<ember::Text>()->text, "+0");
    // Step 1 is due now; another empty collection reports 0 again, which the controller drops.
    Money().StartMoneyPickUp();
    EXPECT_EQ(Due(), 1);
}

TEST_F(TutorialGatesTest, ThePileIsGoneOnEveryStartAfterStepZero) {
    struct Case {
        int stored;
        bool pile;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{7, false}}) {
        SCOPED_TRACE(c.stored);
        StartAt(c.stored);
        EXPECT_EQ(Object("StartingMoney").activeSelf(), c.pile);
    }
}

}  // namespace

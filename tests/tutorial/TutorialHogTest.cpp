/*
 * Sets the first hog's health by hand in a small scene and checks, a few frames later, what its
 * death changed. The island's hogs come out on the death alone, while moving the tutorial from
 * step 3 to 4 also needs step 3 to be due.
 */
#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "animals/Animal.h"
#include "animals/AnimalAnimController.h"

using namespace emberwood;
using emberwood::test::TutorialFixture;

namespace {

class TutorialHogTest : public TutorialFixture {
  protected:
    void StartAt(int step) {
        // Runs once per table row, so the previous row's saved progress has to go before the new
        // step is stored and the scene loads.
        store().DeleteAll();
        store().SetInt("activeTutorialIndex", step);
        LoadGame("tutorial_hog.json");
    }
    Animal& Hog() { return *Object("FirstHog").GetComponent<Animal>(); }
    // One hog out of two still gives false.
    bool IslandOut() { return Object("Island/Hog_0").activeSelf() && Object("Island/Hog_1").activeSelf(); }
};

TEST_F(TutorialHogTest, TheFirstHogDropsExactlyThreePieces) {
    StartAt(3);
    const ember::GameObject* meshes = Hog().animalMeshes.Get();
    ASSERT_NE(meshes, nullptr);
    EXPECT_EQ(meshes->GetComponent<AnimalAnimController>()->spawnMeatAmount, 3);
}

// Dead or alive, due or not: what the hog's watcher does in the frames after.
TEST_F(TutorialHogTest, TheHogsDeathOpensTheIslandAndCompletesStepThreeWhenDue) {
    struct Case {
        const char* name;
        int due;
        float health;
        bool islandOut;
        int dueAfter;
    };
    const Case cases[] = {
        {"alive", 3, 3, false, 3},
        {"dead while due", 3, 0, true, 4},
        {"below nothing counts as dead", 3, -2, true, 4},
        {"dead before the step is due", 2, 0, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAt(c.due);
        Hog().health = c.health;
        Frames(2);
        EXPECT_EQ(IslandOut(), c.islandOut);
        EXPECT_EQ(Tutorial().activeTutorialIndex, c.dueAfter);
    }
}

TEST_F(TutorialHogTest, StepThreeBecomingDueWhileTheHogLiesDeadCompletesAtOnce) {
    StartAt(2);
    Hog().health = 0;
    Frames(3);
    ASSERT_EQ(Tutorial().activeTutorialIndex, 2);
    // Moves the index from 2 to 3 without a frame passing, so the single frame below is what takes
    // it to 4.
    Tutorial().OnCompleteTutorialStep(2);
    ASSERT_EQ(Tutorial().activeTutorialIndex, 3);
    Frames(1);
    EXPECT_EQ(Tutorial().activeTutorialIndex, 4);
    // An animal of the island put away meanwhile comes out again on the next pass.
    Object("Island/Hog_0").SetActive(false);
    // Step 3 is already done here, yet the dead hog still brings the animal back.
    Frames(1);
    EXPECT_TRUE(Object("Island/Hog_0").activeSelf());
}

}  // namespace

#include <gtest/gtest.h>

#include <vector>

#include "core/GameSceneFixture.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialPoint.h"

using namespace emberwood;
using emberwood::test::GameSceneFixture;

namespace {

class TutorialGameScene : public GameSceneFixture {
  protected:
    TutorialController& Tutorial() const { return *TutorialController::instance; }
};

TEST_F(TutorialGameScene, AFreshStartMarksTheStartingMoney) {
    ASSERT_NE(TutorialController::instance, nullptr);
    EXPECT_EQ(Tutorial().activeTutorialIndex, 0);
    ASSERT_TRUE(Tutorial().activeTutorialPoint);
    EXPECT_EQ(Tutorial().activeTutorialPoint->gameObject().Path(), "Tutorial/Point_0");
    const ember::GameObject* view = Tutorial().activeTutorialPoint->tutorialView.Get();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->activeInHierarchy());
    ASSERT_NE(world->Find("Tutorial/StartingMoney/Pile"), nullptr);
    EXPECT_EQ(world->Find("Tutorial/StartingMoney/Pile")->transform().childCount(), 4);
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Every step from 0 to 10 has one marker with a view in the game scene. The markers of the
// camp's and the upgrade building's steps stand outside anything the tutorial holds back, so
// the search that follows each step finds the next one; only the hog's rides on what it marks.
TEST_F(TutorialGameScene, EveryStepHasOneMarkerTheSearchBeforeItCanFind) {
    std::vector<const TutorialPoint*> points;
    for (ember::GameObject* root : world->Roots())
        for (const TutorialPoint* point : root->GetComponentsInChildren<TutorialPoint>(true))
            points.push_back(point);
    for (int step = 0; step <= 10; ++step) {
        SCOPED_TRACE(step);
        std::vector<const TutorialPoint*> marking;
        for (const TutorialPoint* point : points)
            if (point->tutorialPointIndex == step) marking.push_back(point);
        ASSERT_EQ(marking.size(), 1u);
        const ember::GameObject& point = marking[0]->gameObject();
        EXPECT_NE(marking[0]->tutorialView.Get(), nullptr);
        if (step == 3) {
            EXPECT_EQ(point.Path(), "Hunt/FirstHog/Point_3");
        } else {
            EXPECT_TRUE(point.activeInHierarchy()) << point.Path();
        }
    }
}

}  // namespace

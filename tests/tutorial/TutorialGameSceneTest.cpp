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

}  // namespace

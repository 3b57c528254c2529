// The stress scene (data/scenes/stress.json) loads as the game would load it and plays a few
// frames: every reference resolves, nothing is logged as wrong, and the crowd is all there.
#include <gtest/gtest.h>

#include "GameWorldFixture.h"
#include "animals/Animal.h"
#include "carrying/Resource.h"
#include "core/GameController.h"
#include "platform/sceneio/SceneFiles.h"

namespace emberwood::test {

class StressScene : public GameWorldFixture {};

TEST_F(StressScene, LoadsAndPlaysAFewFramesWithItsWholeCrowd) {
    world = std::make_unique<ember::World>();
    world->clock().fixedDeltaTime = ember::Settings::Active().fixedDeltaTime;
    ember::SceneFiles::Attach(*world, {EMBER_SOURCE_DIR "/data/scenes/stress.json"}, FailOnSceneError);
    ASSERT_TRUE(world->LoadSceneNow(0));
    Frames(5);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();

    int hogs = 0;
    for (ember::GameObject* herd : world->Find("World/Herds")->transform().Children())
        hogs += herd->transform().childCount();
    EXPECT_EQ(hogs, 2000);
    EXPECT_GE(static_cast<int>(world->FindObjectsOfType<Animal>().size()), 2000);
    int following = 0;
    for (const auto& helper : GameController::instance->playerHelpers)
        following += helper.Get() && helper->activeInHierarchy();
    EXPECT_EQ(following, 200);
    int stacked = 0;
    for (ember::GameObject* stack : world->Find("Stacks")->transform().Children())
        stacked += stack->transform().Find("Items")->childCount();
    EXPECT_EQ(stacked, 10000);
    EXPECT_GE(static_cast<int>(world->FindObjectsOfType<Resource>().size()), 10000);
}

}  // namespace emberwood::test

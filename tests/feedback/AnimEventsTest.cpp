/*
 * Fires an animation event at a small scene by method name and checks that the object owning the
 * behaviour disappears with its child while an unrelated object stays.
 */
#include <gtest/gtest.h>

#include "core/GameWorldFixture.h"
#include "feedback/AnimEvents.h"
#include "platform/reflect/EventList.h"

using namespace emberwood;
using emberwood::test::GameWorldFixture;

namespace {

using AnimationEventHelper = GameWorldFixture;

TEST_F(AnimationEventHelper, DestroyObjectRemovesTheObjectThatPlaysTheAnimation) {
    MakeWorld({});
    ember::GameObject* puff = world->CreateObject("Puff");
    // Parented to Puff, so it must go too; Keep, a separate root, shows the removal stops at that
    // subtree.
    ember::GameObject* spark = world->CreateObject("Spark", &puff->transform());
    ember::GameObject* keep = world->CreateObject("Keep");
    auto* events = puff->AddComponent<AnimEvents>();
    Frames(1);
    // Animation events reach the behaviour by method name.
    ASSERT_TRUE(ember::CallMethod(*events, "DestroyObject"));
    EXPECT_TRUE(puff->IsDestroyed());
    EXPECT_TRUE(spark->IsDestroyed());
    EXPECT_EQ(world->Find("Puff"), nullptr);
    EXPECT_EQ(world->Find("Keep"), keep);
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../core/GameSceneFixture.h"
#include "autopilot/ScenePerception.h"

using namespace ember;
using namespace emberwood;

namespace {

using ScenePerceptionTest = test::GameSceneFixture;

// A fresh start of the game scene as the autopilot sees it: the hunter near the middle with
// nothing carried, the first tutorial step's marker with the starting money's spot beside it,
// the camp's first site waiting for money, the price tags, and a place for the thumb on the
// stick. Looking changes nothing in the game.
TEST_F(ScenePerceptionTest, SeesAFreshStartAsAPlayerDoes) {
    const auto before = world->StateHash();
    Sight s = ScenePerception().Look(*world, kWindow);
    EXPECT_EQ(world->StateHash(), before) << "looking wrote game state";

    ASSERT_TRUE(s.hunterSeen);
    EXPECT_LT(math::FlatDistance(s.hunter, Vec3(0.0f)), 1.0f);
    EXPECT_EQ(s.raw, 0);
    EXPECT_EQ(s.cooked, 0);
    EXPECT_EQ(s.money, 0);
    EXPECT_GT(s.capacity, 0);
    EXPECT_TRUE(s.armed);

    ASSERT_TRUE(s.tutorialStep.has_value());
    EXPECT_EQ(*s.tutorialStep, 0);
    ASSERT_TRUE(s.marker.has_value());
    bool spotBesideMarker = false;
    for (Vec3 spot : s.spots) spotBesideMarker |= math::FlatDistance(spot, *s.marker) < 1.6f;
    EXPECT_TRUE(spotBesideMarker);

    int campSites = 0;
    for (const Sight::Site& site : s.sites) {
        EXPECT_GT(site.missing, 0) << site.name;
        if (!site.bridge) ++campSites;
    }
    EXPECT_GE(campSites, 1) << "the counter's site, the first thing the money pays for";
    ASSERT_EQ(s.upgrades.size(), 3u);
    for (const Sight::Upgrade& u : s.upgrades) EXPECT_GT(u.price, 0);
    EXPECT_FALSE(s.panelOpen);
    EXPECT_FALSE(s.wayOut.position == Vec3(0.0f));

    ASSERT_TRUE(s.stickSeen);
    UiSystem& ui = world->System<UiSystem>();
    EXPECT_EQ(ui.JoystickAt(s.stickAnchor), &Stick());
    EXPECT_EQ(ui.ButtonAt(s.stickAnchor), nullptr);
    EXPECT_GT(s.stickReach, 0);
    // The play view looks ahead (+z) from behind the hunter.
    EXPECT_GT(s.cameraForward.z, 0.3f);
    EXPECT_GT(s.cameraRight.x, 0.9f);

    // Without a window there is no screen to touch.
    EXPECT_FALSE(ScenePerception().Look(*world, Vec2(0.0f)).stickSeen);
}

}  // namespace

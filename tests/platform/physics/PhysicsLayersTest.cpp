/*
 * Builds a layer table from settings and checks name lookup in both directions, the collision
 * matrix and masks made from names. Unknown names and layers out of range are covered as well as
 * the ordinary cases.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/sceneio/Settings.h"

using namespace ember;

TEST(PhysicsLayers, TakeNamesAndMatrixFromTheSettings) {
    Settings settings;
    settings.layers = {"Default", "", "", "Ground", "", "", "Player", "Animal", "DeadAnimal"};
    settings.collisionMask.fill(0xffffffffu);
    settings.collisionMask[8] &= ~(1u << 6);
    settings.collisionMask[6] &= ~(1u << 8);
    PhysicsLayers layers = PhysicsLayers::FromSettings(settings);

    EXPECT_EQ(layers.NameToLayer("Ground"), 3);
    EXPECT_EQ(layers.LayerToName(8), "DeadAnimal");
    EXPECT_EQ(layers.NameToLayer(""), -1);  // unnamed layers are not found by an empty name
    EXPECT_EQ(layers.LayerToName(20), "");
    EXPECT_EQ(layers.LayerToName(40), "");
    EXPECT_FALSE(layers.Collides(6, 8));
    EXPECT_FALSE(layers.Collides(8, 6));
    EXPECT_TRUE(layers.Collides(8, 7));
    // Row 8 has every bit but 6 set, yet layer 32 is past the last bit of the mask, so the answer
    // is no.
    EXPECT_FALSE(layers.Collides(8, 32));
    EXPECT_EQ(layers.GetMask({"Ground", "Default"}), (1u << 3) | 1u);

    LogCapture capture;
    EXPECT_EQ(layers.GetMask({"Ground", "Lava"}), 1u << 3);
    EXPECT_TRUE(capture.Contains("Lava"));

    layers.SetCollides(7, 7, false);
    EXPECT_FALSE(layers.Collides(7, 7));
    EXPECT_EQ(layers.CollisionMask(7) & (1u << 7), 0u);
}

#include <gtest/gtest.h>

#include "GameWorldFixture.h"
#include "core/SaveSystemManager.h"

using namespace emberwood;
using ember::Vec2;
using ember::Vec3;
using emberwood::test::GameWorldFixture;

namespace {

using SaveFields = GameWorldFixture;

TEST_F(SaveFields, SwitchedOffSavesNothingAndLoadsTheCallersDefault) {
    store().SetInt("moneyCount", 40);
    store().SetFloat("pos_y", 9);
    SaveSystemManager::saveSystemEnabled = false;
    EXPECT_EQ(SaveSystemManager::LoadField("moneyCount", 7), 7);
    EXPECT_EQ(SaveSystemManager::LoadField("pos", Vec3(1, 2, 3)), Vec3(1, 2, 3));
    SaveSystemManager::SaveField("moneyCount", 99);
    SaveSystemManager::SaveField("flag", true);
    SaveSystemManager::SaveField("name", "hunter");
    SaveSystemManager::SaveField("pos", Vec3(4, 5, 6));
    SaveSystemManager::saveSystemEnabled = true;
    EXPECT_EQ(store().GetInt("moneyCount", 0), 40);
    EXPECT_FALSE(store().HasKey("flag"));
    EXPECT_FALSE(store().HasKey("name"));
    EXPECT_FLOAT_EQ(store().GetFloat("pos_y", 0), 9);
    EXPECT_FALSE(store().HasKey("pos_x"));
}

TEST_F(SaveFields, EachTypeReadsBackAsWritten) {
    SaveSystemManager::SaveField("level", 3);
    SaveSystemManager::SaveField("capacity", 12.5f);
    SaveSystemManager::SaveField("name", std::string("Bridge"));
    SaveSystemManager::SaveField("unlocked", true);
    EXPECT_EQ(SaveSystemManager::LoadField("level", 0), 3);
    EXPECT_FLOAT_EQ(SaveSystemManager::LoadField("capacity", 0.0f), 12.5f);
    EXPECT_EQ(SaveSystemManager::LoadField("name", ""), "Bridge");
    EXPECT_TRUE(SaveSystemManager::LoadField("unlocked", false));
    // A bool is an int 1/0 in the store: any stored int other than 0 reads as true.
    EXPECT_EQ(store().GetInt("unlocked", -1), 1);
    store().SetInt("five", 5);
    store().SetInt("zero", 0);
    EXPECT_TRUE(SaveSystemManager::LoadField("five", false));
    EXPECT_FALSE(SaveSystemManager::LoadField("zero", true));
    // Absent keys give the caller's default, bools included.
    EXPECT_EQ(SaveSystemManager::LoadField("absent", -1), -1);
    EXPECT_TRUE(SaveSystemManager::LoadField("absent", true));
    EXPECT_EQ(SaveSystemManager::LoadField("absent", "none"), "none");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SaveFields, UnsupportedTypesAreRefusedWithTheirErrorLines) {
    SaveSystemManager::SaveField("wide", 2.5);  // double
    SaveSystemManager::SaveField("long", 7L);
    EXPECT_FALSE(store().HasKey("wide"));
    EXPECT_FALSE(store().HasKey("long"));
    store().SetFloat("stored", 4);
    // The zero value of the asked type, not the default.
    EXPECT_EQ(SaveSystemManager::LoadField("stored", 9.0), 0.0);
    EXPECT_EQ(SaveSystemManager::LoadField("stored", 9L), 0L);
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"[SAVE] - Incorrect Data Type!", "[SAVE] - Incorrect Data Type!",
                                        "[LOAD] - Incorrect Data Type!", "[LOAD] - Incorrect Data Type!"}));
}

TEST_F(SaveFields, VectorsTakeOneSuffixedFloatPerComponent) {
    SaveSystemManager::SaveField("spot", Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(store().GetFloat("spot_x", 0), 1);
    EXPECT_FLOAT_EQ(store().GetFloat("spot_y", 0), 2);
    EXPECT_FLOAT_EQ(store().GetFloat("spot_z", 0), 3);
    EXPECT_FALSE(store().HasKey("spot"));

    store().SetFloat("half_x", 4);
    store().SetFloat("half_z", 6);
    EXPECT_EQ(SaveSystemManager::LoadField("half", Vec3(-1, -2, -3)), Vec3(4, -2, 6));

    SaveSystemManager::SaveField("flat", Vec2(7, 8));
    EXPECT_FALSE(store().HasKey("flat"));
    EXPECT_FALSE(store().HasKey("flat_z"));
    EXPECT_EQ(SaveSystemManager::LoadField("flat", Vec2(0, 0)), Vec2(7, 8));
    // The key alone is another entry: an int under "flat" leaves the vector as it was.
    SaveSystemManager::SaveField("flat", 5);
    EXPECT_EQ(SaveSystemManager::LoadField("flat", Vec2(0, 0)), Vec2(7, 8));
}

TEST_F(SaveFields, ClearAllEmptiesTheWholeStore) {
    SaveSystemManager::SaveField("moneyCount", 300);
    SaveSystemManager::SaveField("spot", Vec2(1, 1));
    store().SetString("not the game's", "x");
    SaveSystemManager::ClearAllData();
    EXPECT_EQ(SaveSystemManager::LoadField("moneyCount", 12), 12);
    EXPECT_EQ(SaveSystemManager::LoadField("spot", Vec2(3, 4)), Vec2(3, 4));
    EXPECT_FALSE(store().HasKey("not the game's"));
    EXPECT_EQ(Infos(), (std::vector<std::string>{"All Data Cleared!"}));
}

}  // namespace

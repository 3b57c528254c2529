/*
 * Feeds PhysicsLayers::FromJson small settings sections written as JSON literals and checks both
 * outcomes: a layer table that can be queried by name, index and pair, or an empty result with the
 * error text filled in. The path passed along serves the messages; the tests create no file under
 * it.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/physics/PhysicsLayers.h"

using namespace ember;

TEST(PhysicsLayers, ReadsNamesAndIgnoredPairs) {
    auto section = nlohmann::json::parse(R"({
        "names": {"Default": 0, "Ground": 6, "Player": 7, "DeadAnimal": 8},
        "ignore": [["Player", "DeadAnimal"]]
    })");
    std::string error;
    auto layers = PhysicsLayers::FromJson(section, "data/settings.json", error);
    ASSERT_TRUE(layers) << error;
    EXPECT_EQ(layers->NameToLayer("Ground"), 6);
    EXPECT_EQ(layers->LayerToName(8), "DeadAnimal");
    // Lookups that find nothing answer with -1 or an empty string, even for index 40, which lies
    // outside 0..31.
    EXPECT_EQ(layers->NameToLayer("Water"), -1);
    EXPECT_EQ(layers->LayerToName(40), "");
    // The pair is listed once, as Player then DeadAnimal, but has to hold in both orders; 8
    // against itself is not listed and still collides.
    EXPECT_FALSE(layers->Collides(7, 8));
    EXPECT_FALSE(layers->Collides(8, 7));
    EXPECT_TRUE(layers->Collides(7, 6));
    EXPECT_TRUE(layers->Collides(8, 8));
    EXPECT_EQ(layers->CollisionMask(7) & (1u << 8), 0u);
    EXPECT_EQ(layers->GetMask({"Ground", "Default"}), (1u << 6) | 1u);

    LogCapture capture;
    // An unknown name adds no bit and is logged, so the mask stays 64 from Ground alone.
    EXPECT_EQ(layers->GetMask({"Ground", "Lava"}), 1u << 6);
    EXPECT_TRUE(capture.Contains("Lava"));
}

TEST(PhysicsLayers, BadSectionsNameFileAndEntry) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"([])", "data/settings.json: layers must be an object"},
        {R"({"names": {"Ground": 32}})", "data/settings.json: layers.names.Ground: layer 32 is outside 0..31"},
        {R"({"names": {"Ground": -1}})", "data/settings.json: layers.names.Ground: layer -1 is outside 0..31"},
        {R"({"names": {"Ground": "6"}})", "data/settings.json: layers.names.Ground: the layer index must be a whole number"},
        {R"({"names": {"A": 3, "B": 3}})", "data/settings.json: layers.names.B: layer 3 is already named \"A\""},
        {R"({"names": {"A": 3}, "ignore": [["A", "B"]]})", "data/settings.json: layers.ignore[0]: unknown layer \"B\""},
        {R"({"names": {"A": 3}, "ignore": [["A"]]})", "data/settings.json: layers.ignore[0]: expected two layer names"},
        {R"({"names": {"A": 3}, "ignore": {"A": "A"}})", "data/settings.json: layers.ignore must be a list of layer name pairs"},
        {R"({"names": {"A": 3}, "matrix": []})", "data/settings.json: layers: unknown key \"matrix\""},
    };
    for (const auto& c : cases) {
        std::string error;
        auto layers = PhysicsLayers::FromJson(nlohmann::json::parse(c.json), "data/settings.json", error);
        EXPECT_FALSE(layers) << c.json;
        // The whole message is compared, so a change of wording in the loader has to be matched in
        // this table.
        EXPECT_EQ(error, c.message) << c.json;
    }
}

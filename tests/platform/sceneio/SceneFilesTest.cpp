/*
 * Checks that SceneFiles::Attach ties a list of scene files to a world, so that loading index i
 * reads the i-th file in place of the last scene. The fixture makes one settings file active and
 * writes two good scenes and one broken one into a temporary directory. Failures are looked for in
 * three places: the return value, the world's failed flag, and the error text, which goes to a
 * handler if one is given and otherwise to the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TempDir.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/sceneio/SceneFiles.h"
#include "platform/sceneio/Settings.h"

using namespace ember;

namespace {

struct SceneFilesTest : ::testing::Test {
    TempDir dir;
    LogCapture log;
    void SetUp() override {
        std::string error;
        auto settings = Settings::Load(EMBER_SOURCE_DIR "/data/settings.json", error);
        ASSERT_TRUE(settings) << error;
        Settings::SetActive(*settings);
        TempDir::Write(dir.File("meadow.json"), R"({"objects": [{"name": "Meadow"}]})");
        TempDir::Write(dir.File("harbour.json"), R"({"objects": [{"name": "Harbour"}]})");
        // The text breaks off inside the object, so it exists and can be read but does not parse.
        TempDir::Write(dir.File("broken.json"), R"({"objects": [{"name": "Dock", )");
    }
};

TEST_F(SceneFilesTest, EachIndexLoadsItsOwnFileInPlaceOfTheLastScene) {
    World world;
    SceneFiles::Attach(world, {dir.File("meadow.json"), dir.File("harbour.json")});
    EXPECT_EQ(world.sceneCount(), 2);
    ASSERT_TRUE(world.LoadSceneNow(1));
    EXPECT_EQ(world.activeSceneIndex(), 1);
    EXPECT_NE(world.Find("Harbour"), nullptr);
    // Going from 1 back to 0 shows that the index picks the file, whatever the order of loading,
    // and that Harbour goes when Meadow comes.
    ASSERT_TRUE(world.LoadSceneNow(0));
    EXPECT_NE(world.Find("Meadow"), nullptr);
    EXPECT_EQ(world.Find("Harbour"), nullptr);
    EXPECT_FALSE(world.sceneLoadFailed());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(SceneFilesTest, AFileThatDoesNotLoadFailsTheLoadAndSaysWhichFile) {
    struct Case {
        std::string file;
        int index;
    };
    // The third case has no file to blame: index 5 lies past the two-entry list, and its empty
    // name makes the check below look for the index in the error.
    for (const Case& c : std::vector<Case>{{"broken.json", 1}, {"missing.json", 1}, {"", 5}}) {
        SCOPED_TRACE(c.file + " at " + std::to_string(c.index));
        World w;
        std::vector<std::string> reported;
        SceneFiles::Attach(w, {dir.File("meadow.json"), dir.File(c.file)},
                           [&reported](const std::string& error) { reported.push_back(error); });
        w.SetSceneCount(8);  // a count set again later must not read past the list
        // With the count raised to 8, index 5 is within the world's own range, so the attached
        // loader has to notice that it has no file for it.
        EXPECT_FALSE(w.LoadSceneNow(c.index));
        EXPECT_TRUE(w.sceneLoadFailed());
        // Exactly one report for a failed load, not one from each layer it passes through.
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_NE(reported[0].find(c.file.empty() ? "scene index 5" : c.file), std::string::npos)
            << reported[0];
        EXPECT_TRUE(w.LoadSceneNow(0)) << "the good scene still loads";
    }
}

TEST_F(SceneFilesTest, WithoutAHandlerTheErrorGoesToTheLog) {
    World world;
    SceneFiles::Attach(world, {dir.File("broken.json")});
    EXPECT_FALSE(world.LoadSceneNow(0));
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("broken.json"), std::string::npos);

    // Attaching again replaces the list and the count; with no files even index 0 fails, which
    // adds a second error to the log.
    SceneFiles::Attach(world, {});
    EXPECT_EQ(world.sceneCount(), 0);
    EXPECT_FALSE(world.LoadSceneNow(0));
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
}

}  // namespace

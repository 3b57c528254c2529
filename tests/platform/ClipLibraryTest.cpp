/*
 * Loads folders of JSON sound descriptions into a ClipLibrary and checks the names, samples and
 * errors that come out. The game's own sounds are read from the source tree; failures are provoked
 * with a scratch folder and a path that does not exist. LoadDirectory returns how many errors it
 * met, and a failure must also show up in the log.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio/ClipLibrary.h"
#include "platform/log/Log.h"

using namespace ember;
namespace fs = std::filesystem;

namespace {

// A scratch folder of sound files, removed afterwards.
class SoundFolder {
  public:
    // The process id keeps test runs at the same time apart. Clearing first removes what a crashed
    // run with the same id left behind. Two of these alive in one process would share the folder,
    // so use one at a time.
    SoundFolder() : dir_(fs::temp_directory_path() / ("ember_sounds_" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~SoundFolder() { fs::remove_all(dir_); }
    // The temporary stream closes at the end of the statement, so the file is complete before any
    // load.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    const fs::path& path() const { return dir_; }

  private:
    fs::path dir_;
};

}  // namespace

TEST(ClipLibrary, LoadsEveryGameSound) {
    ClipLibrary library;
    EXPECT_EQ(library.LoadDirectory(EMBER_SOURCE_DIR "/data/sounds"), 0);
    // The message is evaluated only when the check fails, and then the list has a front.
    EXPECT_TRUE(library.Errors().empty()) << library.Errors().front();
    // Exactly the names the game asks for, spelling included.
    const char* names[] = {"theme",
                           "ArrowShoot",
                           "ArrowHIt",
                           "PlayerWalking",
                           "MeatPickup",
                           "BuildingSpawning",
                           "MoneyThrowOnBuilding",
                           "MoneyPickup",
                           "Upgrade",
                           "MeatThrowToCustomers",
                           "MeatTouchesBBQ"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto clip = library.Find(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), name);
        // Largest distance from zero in either direction; the lower bound below rules out a silent
        // clip.
        float peak = 0;
        for (float s : clip->samples()) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.1f);
        EXPECT_LT(peak, 0.95f);  // headroom for several sounds at once
        if (std::string(name) == "theme") {
            EXPECT_GT(clip->Length(), 4.0f);
            EXPECT_LT(clip->Length(), 20.0f);
        } else {
            EXPECT_GT(clip->Length(), 0.05f);
            EXPECT_LT(clip->Length(), 1.5f);
            EXPECT_EQ(clip->samples().back(), 0.0f);
        }
    }
    // With each name found above, equal counts mean the folder holds no other sound, so a new
    // sound file must be added to `names` too.
    EXPECT_EQ(library.Names().size(), std::size(names));
    EXPECT_FALSE(library.Find("ArrowHit"));  // names are exact
}

TEST(ClipLibrary, BadFilesAreLoggedAndSkippedWhileTheRestLoad) {
    SoundFolder folder;
    folder.Write("Good.json", R"({"layers": [{"type": "tone", "freq": 440, "duration": 0.1}]})");
    // The misspelt "duraton" is deliberate: an unknown field must reject the file, not be ignored.
    folder.Write("Broken.json", R"({"layers": [{"type": "tone", "freq": 440, "duraton": 0.1}]})");
    folder.Write("readme.txt", "not a sound");
    LogCapture log;
    ClipLibrary library;
    // Only Broken.json counts; readme.txt is passed over without an error.
    EXPECT_EQ(library.LoadDirectory(folder.path()), 1);
    EXPECT_TRUE(library.Find("Good"));
    EXPECT_FALSE(library.Find("good"));
    EXPECT_FALSE(library.Find("Broken"));
    EXPECT_EQ(library.Names(), std::vector<std::string>{"Good"});
    const std::string expected =
        (folder.path() / "Broken.json").string() + ": layers[0].duraton: unknown field";
    EXPECT_EQ(library.Errors(), std::vector<std::string>{expected});
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{expected});
}

TEST(ClipLibrary, AMissingFolderIsOneError) {
    LogCapture log;
    ClipLibrary library;
    EXPECT_EQ(library.LoadDirectory("/nonexistent/sounds"), 1);
    EXPECT_TRUE(library.Names().empty());
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.Contains("/nonexistent/sounds: cannot list the sound folder"));
}

/*
 * Checks that data files are read only when they are regular files of at most 64 MiB, and that a
 * refusal gives an exact error text. The first test calls DataFile::Read directly with devices, a
 * pipe, a directory and files that are too large or missing. The second goes through the loaders
 * for scenes, prefabs, settings, animators and sounds and expects the same refusals from each.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/TempDir.h"
#include "platform/anim/AnimatorControllerLoader.h"
#include "platform/audio/ClipSynth.h"
#include "platform/scene/World.h"
#include "platform/sceneio/DataFile.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/sceneio/Settings.h"

using namespace ember;

namespace {

// A file of `size` bytes that takes no room on the disk.
void MakeSparse(const std::string& path, off_t size) {
    // truncate needs an existing file; it then sets the length without writing any data.
    TempDir::Write(path, "");
    ASSERT_EQ(truncate(path.c_str(), size), 0);
}

TEST(DataFile, OnlyRegularFilesOfAtMost64MiBAreRead) {
    TempDir dir;
    std::string fifo = dir.File("pipe.json");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string big = dir.File("big.json");
    // One byte over the limit: 64 * 1024 * 1024 + 1 = 67108865, the number the error text must
    // show.
    MakeSparse(big, static_cast<off_t>(DataFile::kMaxBytes) + 1);
    std::string small = dir.File("small.json");
    TempDir::Write(small, "{\"objects\": []}");
    struct Case {
        std::string path;
        std::string expected;  // error; empty: read
    };
    // The last path holds an escape byte, which the error must show as the four characters \x1b,
    // so that a file name cannot send control codes to a terminal.
    const Case cases[] = {
        {small, ""},
        {"/dev/zero", "/dev/zero: not a regular file"},
        {fifo, fifo + ": not a regular file"},  // a pipe nobody writes to must not hang the game
        {dir.Path().string(), dir.Path().string() + ": not a regular file"},
        {big, big + ": 67108865 bytes, more than the 64 MiB a data file may have"},
        {dir.File("missing.json"), dir.File("missing.json") + ": cannot be read"},
        {dir.File("bad\x1b[2Jname.json"), dir.File("bad\\x1b[2Jname.json") + ": cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string text, error;
        EXPECT_EQ(DataFile::Read(c.path, text, error), c.expected.empty());
        EXPECT_EQ(error, c.expected);
        if (c.expected.empty()) {
            EXPECT_EQ(text, "{\"objects\": []}");
        }
    }
}

// Every reader of data files goes through the same checks.
TEST(DataFile, ScenesPrefabsSettingsAnimatorsAndSoundsRefuseDevicesAndHugeFiles) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "prefabs");
    MakeSparse(dir.File("prefabs/huge.json"), static_cast<off_t>(DataFile::kMaxBytes) + 1);
    // Makes the loader look up prefab "huge" as prefabs/huge.json below the temporary directory.
    setenv("EMBER_DATA", dir.Path().c_str(), 1);
    World world;
    std::string error;
    EXPECT_FALSE(SceneLoader::LoadScene(world, "/dev/zero", error));
    EXPECT_EQ(error, "/dev/zero: not a regular file");
    EXPECT_EQ(SceneLoader::LoadPrefab(world, "huge", error), nullptr);
    EXPECT_NE(error.find("prefabs/huge.json: 67108865 bytes, more than the 64 MiB"), std::string::npos)
        << error;
    EXPECT_FALSE(Settings::Load("/dev/zero", error));
    EXPECT_EQ(error, "/dev/zero: not a regular file");
    // Like /dev/zero this device never reaches an end, so it has to be refused by its kind and not
    // by counting bytes.
    EXPECT_EQ(AnimatorControllerLoader::LoadFile("/dev/urandom", error), nullptr);
    EXPECT_EQ(error, "/dev/urandom: not a regular file");
    auto sound = ClipSynth::FromFile("/dev/zero");
    EXPECT_FALSE(sound);
    EXPECT_EQ(sound.error, "/dev/zero: not a regular file");
    // The variable belongs to the whole process and would otherwise still point here in later
    // tests.
    unsetenv("EMBER_DATA");
}

}  // namespace

#include "FuzzTargets.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "app/TypeCatalog.h"
#include "platform/anim/AnimatorControllerLoader.h"
#include "platform/audio/ClipSynth.h"
#include "platform/input/InputRecording.h"
#include "platform/scene/World.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/sceneio/Settings.h"
#include "platform/storage/PersistentStore.h"

namespace ember::fuzz {

namespace fs = std::filesystem;

namespace {

std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process's own for the inputs that must be files, removed at exit.
const fs::path& Scratch() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "emberwood-fuzz-XXXXXX").string();
        fs::path made = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Scratch(), ec);
        });
        return made;
    }();
    return dir;
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The game's types and settings, once.
void Prepare() {
    static const bool ready = [] {
        RegisterAllTypes();
        std::string error;
        if (auto settings = Settings::Load(EMBER_SOURCE_DIR "/data/settings.json", error))
            Settings::SetActive(*settings);
        return true;
    }();
    (void)ready;
}

// A scene file as the game loads one, its prefabs from the game's data.
void Scene(const std::uint8_t* data, std::size_t size) {
    Prepare();
    setenv("EMBER_DATA", EMBER_SOURCE_DIR "/data", 1);
    World world;
    std::string error;
    SceneLoader::LoadSceneText(world, std::string(Text(data, size)), "fuzz.json", error);
}

// A prefab file, read from the data folder as a template field or an instance would name it.
void Prefab(const std::uint8_t* data, std::size_t size) {
    Prepare();
    const fs::path root = Scratch() / "prefab-data";
    static const bool made = [&] {
        std::error_code ec;
        fs::create_directories(root / "prefabs", ec);
        return true;
    }();
    (void)made;
    WriteFile(root / "prefabs" / "fuzz.json", Text(data, size));
    setenv("EMBER_DATA", root.c_str(), 1);
    World world;
    std::string error;
    SceneLoader::LoadPrefab(world, "fuzz", error);
}

void SettingsFile(const std::uint8_t* data, std::size_t size) {
    std::string error;
    Settings::Parse(Text(data, size), "settings.json", error);
}

void Animator(const std::uint8_t* data, std::size_t size) {
    std::string error;
    AnimatorControllerLoader::ParseText(Text(data, size), "fuzz.json", error);
}

// A sound description, parsed and rendered into its clip.
void Sound(const std::uint8_t* data, std::size_t size) {
    ClipSynth::FromText(Text(data, size), "fuzz", "fuzz.json");
}

// A recording of a run's input, as --replay reads one, with its frames handed out.
void Replay(const std::uint8_t* data, std::size_t size) {
    InputRecordingReader reader;
    std::string error;
    if (!reader.Parse(std::string(Text(data, size)), "fuzz.rec", error)) return;
    while (reader.Next()) {
    }
}

// Any bytes as the save file: opened (kept aside and replaced when it is not a store) and read.
void Store(const std::uint8_t* data, std::size_t size) {
    Prepare();
    const fs::path dir = Scratch() / "store";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    const fs::path file = dir / "save.sqlite3";
    WriteFile(file, Text(data, size));
    PersistentStore store(file.string(), PersistentStore::Reporting::Quiet);
    for (const char* key : {"moneyCount", "maxCapacity", "damage", "levelIndex", "RawMeat", ""}) {
        store.HasKey(key);
        store.GetInt(key, -1);
        store.GetFloat(key, -1);
        store.GetString(key, "");
    }
    store.SetInt("moneyCount", 1);
    store.IntegrityCheck();
}

}  // namespace

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"scene", Scene},       {"prefab", Prefab}, {"settings", SettingsFile},
        {"animator", Animator}, {"sound", Sound},   {"store", Store},
        {"replay", Replay},
    };
    return targets;
}

const Target* FindTarget(const std::string& name) {
    for (const Target& t : Targets())
        if (name == t.name) return &t;
    return nullptr;
}

}  // namespace ember::fuzz

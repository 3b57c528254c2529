#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace ember {

// The project settings of data/settings.json: the scene list, layers and which of them collide,
// tags, walkable layers, clocks and camera blending.
struct Settings {
    static constexpr double kMinFixedDeltaTime = 0.001;
    static constexpr double kMaxFixedDeltaTime = 0.1;
    static constexpr double kMaxMaximumDeltaTime = 1.0;

    std::vector<std::string> scenes;  // paths relative to data/
    std::vector<std::string> layers;  // index = layer number, at most 32
    std::vector<std::string> tags;
    std::vector<std::string> walkableLayers;
    std::array<std::uint32_t, 32> collisionMask{};  // bit j of entry i: layers i and j interact
    float fixedDeltaTime = 0.02f;                   // seconds, kMinFixedDeltaTime to kMaxFixedDeltaTime
    float maximumDeltaTime = 0.3333333f;            // seconds, kMinFixedDeltaTime to kMaxMaximumDeltaTime
    float cameraBlendSeconds = 1.0f;
    Vec2 referenceResolution{1080, 1920};

    Settings();
    // Reads and checks a settings file; on failure returns nothing and sets `error` to a line
    // naming the file and what is wrong.
    static std::optional<Settings> Load(const std::string& path, std::string& error);
    // The same for settings JSON given as text; `path` names it in messages.
    static std::optional<Settings> Parse(std::string_view text, const std::string& path, std::string& error);

    int LayerIndex(const std::string& name) const;  // -1 when unknown
    std::uint32_t Mask(const std::vector<std::string>& layerNames) const;
    bool LayersCollide(int a, int b) const;
    std::uint32_t WalkableMask() const { return Mask(walkableLayers); }

    static const Settings& Active();
    static void SetActive(const Settings& settings);
};

// Where the game's content lives: $EMBER_DATA, else the source tree's data/.
std::string DataPath(const std::string& relative = "");

}  // namespace ember

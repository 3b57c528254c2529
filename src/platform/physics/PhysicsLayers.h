#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ember {

struct Settings;

// The 32 physics layers: their names and which pairs of layers interact. Layers interact
// unless the collision matrix says otherwise; layer 0 is "Default" until renamed.
class PhysicsLayers {
  public:
    static constexpr int kCount = 32;

    PhysicsLayers();

    // -1 for an unknown name.
    int NameToLayer(std::string_view name) const;
    // Empty for an unnamed layer or an index outside 0..31.
    const std::string& LayerToName(int layer) const;
    // Bits of the named layers; an unknown name adds nothing and logs a warning.
    std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;

    bool Collides(int a, int b) const;
    // Bits of every layer that interacts with `layer` (0 for an index outside 0..31).
    std::uint32_t CollisionMask(int layer) const;

    void SetName(int layer, std::string name);
    void SetCollides(int a, int b, bool collides);

    // The layers and collision matrix of the project settings (data/settings.json).
    static PhysicsLayers FromSettings(const Settings& settings);

    bool operator==(const PhysicsLayers&) const = default;

  private:
    std::array<std::string, kCount> names_;
    std::array<std::uint32_t, kCount> matrix_;
};

}  // namespace ember

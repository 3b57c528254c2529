#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace ember {

// The 32 physics layers: their names and which pairs of layers interact. Layers interact
// unless the collision matrix says otherwise; layer 0 is "Default" until the data renames it.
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

    // Reads the "layers" section of the settings:
    //   { "names": { "Default": 0, "Ground": 6, ... }, "ignore": [["Player", "DeadAnimal"], ...] }
    // On bad data returns nothing and sets `error` to a message naming `where` and the entry.
    static std::optional<PhysicsLayers> FromJson(const nlohmann::json& section, std::string_view where,
                                                 std::string& error);

    bool operator==(const PhysicsLayers&) const = default;

private:
    std::array<std::string, kCount> names_;
    std::array<std::uint32_t, kCount> matrix_;
};

}  // namespace ember

#include "platform/physics/PhysicsLayers.h"

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"

namespace ember {

namespace {

bool InRange(int layer) { return layer >= 0 && layer < PhysicsLayers::kCount; }

const std::string kNoName;

}  // namespace

PhysicsLayers::PhysicsLayers() {
    names_[0] = "Default";
    matrix_.fill(0xffffffffu);
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
    return InRange(layer) ? names_[layer] : kNoName;
}

std::uint32_t PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Warning("Unknown physics layer \"" + std::string(n) + "\"");
            continue;
        }
        mask |= 1u << layer;
    }
    return mask;
}

bool PhysicsLayers::Collides(int a, int b) const {
    return InRange(a) && InRange(b) && (matrix_[a] >> b & 1u) != 0;
}

std::uint32_t PhysicsLayers::CollisionMask(int layer) const { return InRange(layer) ? matrix_[layer] : 0; }

void PhysicsLayers::SetName(int layer, std::string name) {
    if (InRange(layer)) names_[layer] = std::move(name);
}

void PhysicsLayers::SetCollides(int a, int b, bool collides) {
    if (!InRange(a) || !InRange(b)) return;
    if (collides) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
}

std::optional<PhysicsLayers> PhysicsLayers::FromJson(const nlohmann::json& section, std::string_view where,
                                                     std::string& error) {
    const std::string at = std::string(where) + ": layers";
    auto fail = [&error](std::string message) {
        error = std::move(message);
        return std::optional<PhysicsLayers>();
    };
    if (!section.is_object()) return fail(at + " must be an object");
    for (const auto& [key, value] : section.items()) {
        (void)value;
        if (key != "names" && key != "ignore") return fail(at + ": unknown key \"" + key + "\"");
    }

    PhysicsLayers layers;
    if (auto it = section.find("names"); it != section.end()) {
        if (!it->is_object()) return fail(at + ".names must be an object of layer name to index");
        layers.names_.fill(std::string());
        for (const auto& [name, index] : it->items()) {
            const std::string entry = at + ".names." + name;
            if (name.empty()) return fail(at + ".names: a layer name is empty");
            if (!index.is_number_integer()) return fail(entry + ": the layer index must be a whole number");
            long long layer = index.get<long long>();
            if (layer < 0 || layer >= kCount)
                return fail(entry + ": layer " + std::to_string(layer) + " is outside 0..31");
            std::string& slot = layers.names_[static_cast<int>(layer)];
            if (!slot.empty())
                return fail(entry + ": layer " + std::to_string(layer) + " is already named \"" + slot + "\"");
            slot = name;
        }
    }
    if (auto it = section.find("ignore"); it != section.end()) {
        if (!it->is_array()) return fail(at + ".ignore must be a list of layer name pairs");
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& pair = (*it)[i];
            const std::string entry = at + ".ignore[" + std::to_string(i) + "]";
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                return fail(entry + ": expected two layer names");
            int a = layers.NameToLayer(pair[0].get<std::string>());
            int b = layers.NameToLayer(pair[1].get<std::string>());
            if (a < 0) return fail(entry + ": unknown layer \"" + pair[0].get<std::string>() + "\"");
            if (b < 0) return fail(entry + ": unknown layer \"" + pair[1].get<std::string>() + "\"");
            layers.SetCollides(a, b, false);
        }
    }
    return layers;
}

}  // namespace ember

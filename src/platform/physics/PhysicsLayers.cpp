/*
 * Keeps layer names and a collision matrix with one 32-bit row per layer, where bit b of row a
 * tells whether a meets b. Lookups check the index first, so an outside layer has no name, meets
 * nothing and is ignored by the setters.
 */
#include "platform/physics/PhysicsLayers.h"

#include "platform/log/Log.h"
#include "platform/sceneio/Settings.h"

namespace ember {

namespace {

bool InRange(int layer) {
    return layer >= 0 && layer < PhysicsLayers::kCount;
}

// LayerToName returns a reference, so its empty answer must outlive the call.
const std::string kNoName;

}  // namespace

PhysicsLayers::PhysicsLayers() {
    names_[0] = "Default";
    matrix_.fill(0xffffffffu);
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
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

std::uint32_t PhysicsLayers::CollisionMask(int layer) const {
    return InRange(layer) ? matrix_[layer] : 0;
}

void PhysicsLayers::SetName(int layer, std::string name) {
    if (InRange(layer)) names_[layer] = std::move(name);
}

void PhysicsLayers::SetCollides(int a, int b, bool collides) {
    if (!InRange(a) || !InRange(b)) return;
    // Both rows change together to keep the matrix symmetric: for 3 and 5, bit 5 of row 3 and bit
    // 3 of row 5.
    if (collides) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
}

PhysicsLayers PhysicsLayers::FromSettings(const Settings& settings) {
    PhysicsLayers layers;
    for (int i = 0; i < kCount; ++i) {
        // Layers past the end of the settings list become unnamed.
        layers.names_[i] = i < int(settings.layers.size()) ? settings.layers[i] : std::string();
        layers.matrix_[i] = settings.collisionMask[i];
    }
    return layers;
}

}  // namespace ember

#pragma once
#include <cstdint>

namespace ember {

// The per-frame handlers of a behaviour, as bits. A behaviour class's set says which of the
// world's phase lists it joins: a renderer or a collider that handles none of them costs
// nothing a frame.
enum class FramePhase : std::uint8_t { FixedUpdate = 1, Update = 2, LateUpdate = 4 };
constexpr std::uint8_t kAllFramePhases = 7;

constexpr std::uint8_t Bit(FramePhase phase) {
    return static_cast<std::uint8_t>(phase);
}

// The trigger handlers, as bits: a trigger call skips the behaviours of the two objects that
// do not handle it (renderers, animators, a piece of meat touching another).
enum class TriggerHandler : std::uint8_t { Enter = 1, Stay = 2, Exit = 4 };
constexpr std::uint8_t kAllTriggerHandlers = 7;

constexpr std::uint8_t Bit(TriggerHandler handler) {
    return static_cast<std::uint8_t>(handler);
}

}  // namespace ember

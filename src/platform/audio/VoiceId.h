#pragma once
#include <cstdint>

namespace ember {

// Names one voice of a Mixer. The generation makes a handle to a destroyed voice harmless even
// after its slot is reused.
struct VoiceId {
    int32_t slot = -1;
    uint32_t generation = 0;

    bool Valid() const { return slot >= 0; }
    bool operator==(const VoiceId&) const = default;
};

}  // namespace ember

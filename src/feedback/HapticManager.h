#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/reflect/TypeRegistry.h"

namespace emberwood {

// Named device vibrations. Callers name the feel ("MeatStack"); the scene data says how long
// each one rumbles. The first record with the name wins.
struct HapticManager {
    EMBER_RECORD(HapticManager)
  public:
    struct Haptic {
        EMBER_RECORD(Haptic)
      public:
        std::string name;
        std::int32_t power = 0;  // milliseconds
    };

    bool hapticsEnabled = true;
    std::vector<Haptic> haptics;

    // Vibrates for the named record's duration; an unknown name logs a warning. While
    // vibration is switched off nothing happens at all, not even the warning.
    void PlayHaptic(const std::string& hapticName) const;
    // Switches vibration off, or back on when it is off.
    void DisableVibration() { hapticsEnabled = !hapticsEnabled; }
};

}  // namespace emberwood

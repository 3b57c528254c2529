/*
 * Finds a vibration by name and hands its length to the device, provided the enabled flag is set.
 * The flag is reflected along with the list, so scene data can set its starting value.
 */
#include "feedback/HapticManager.h"

#include "platform/haptics/Device.h"
#include "platform/log/Log.h"

namespace emberwood {

EMBER_DEFINE_TYPE(HapticManager)
void HapticManager::Reflect(ember::Reflector<HapticManager>& r) {
    r.Field("hapticsEnabled", &HapticManager::hapticsEnabled).Field("haptics", &HapticManager::haptics);
}

EMBER_DEFINE_TYPE(HapticManager::Haptic)
void HapticManager::Haptic::Reflect(ember::Reflector<Haptic>& r) {
    r.Field("name", &Haptic::name).Field("power", &Haptic::power);
}

void HapticManager::PlayHaptic(const std::string& hapticName) const {
    if (!hapticsEnabled) return;
    for (const Haptic& haptic : haptics) {
        if (haptic.name == hapticName) {
            ember::Device::Vibrate(static_cast<long long>(haptic.power));
            // Leaves at the first match, so the warning below is reached only when no record has
            // the name.
            return;
        }
    }
    ember::Log::Warning("Haptic " + hapticName + " not found!");
}

}  // namespace emberwood

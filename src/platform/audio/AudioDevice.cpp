/*
 * Chooses the output from the headless flag alone and hands the caller sole ownership of the
 * device.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/SilentAudioDevice.h"

namespace ember {

std::unique_ptr<AudioDevice> AudioDevice::Create(bool headless) {
    if (headless) return std::make_unique<SilentAudioDevice>();
    return std::make_unique<SdlAudioDevice>();
}

}  // namespace ember

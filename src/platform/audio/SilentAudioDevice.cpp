/*
 * Converts elapsed seconds to frames: 0.5 s advances voices by 24000.
 */
#include "platform/audio/SilentAudioDevice.h"

namespace ember {

void SilentAudioDevice::Update(float seconds) {
    mixer_.Advance(static_cast<double>(seconds) * Mixer::kSampleRate);
}

}  // namespace ember

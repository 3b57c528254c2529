#pragma once
#include "platform/audio/AudioDevice.h"

namespace ember {

// Headless output: nothing is heard, but voices play through their clips in game time, so a
// one-shot sound stops playing when it would have ended.
class SilentAudioDevice : public AudioDevice {
  public:
    void Update(float seconds) override;
    bool IsAudible() const override { return false; }
};

}  // namespace ember

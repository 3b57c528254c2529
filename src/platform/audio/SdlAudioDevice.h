#pragma once
#include <cstdint>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace ember {

// The speaker: SDL's default output at 48 kHz, 32-bit float, stereo; SDL's audio thread drains
// the mixer. When SDL has no output (no sound card, a server that is not running), the device
// logs one warning and carries on exactly like the silent one.
class SdlAudioDevice : public AudioDevice {
  public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;

    void Update(float seconds) override;
    bool IsAudible() const override { return device_ != 0; }
    // Frames SDL asks for per callback; 0 when silent.
    int BufferFrames() const { return bufferFrames_; }

  private:
    static void Callback(void* self, uint8_t* stream, int bytes);

    uint32_t device_ = 0;
    bool subsystemStarted_ = false;
    int channels_ = 2;
    int bufferFrames_ = 0;
};

}  // namespace ember

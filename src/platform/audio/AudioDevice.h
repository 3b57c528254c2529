#pragma once
#include <memory>

#include "platform/audio/Mixer.h"

namespace ember {

// Where the mix goes. Every device owns the mixer that holds the game's voices, so voice state
// (playing, position, volume) behaves the same whether or not anything reaches a speaker.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    Mixer& mixer() { return mixer_; }
    const Mixer& mixer() const { return mixer_; }

    // Called once per frame on the game thread with the time the frame took. Devices without a
    // speaker move playback on by it; a real device ignores it (its callback keeps time).
    virtual void Update(float seconds) = 0;
    // True when the mix reaches a real output.
    virtual bool IsAudible() const = 0;

    // The device for a run: the SDL output, or the silent one when headless. An SDL output that
    // cannot be opened falls back to silence with one warning line.
    static std::unique_ptr<AudioDevice> Create(bool headless);

  protected:
    AudioDevice() = default;
    Mixer mixer_;
};

}  // namespace ember

#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/scene/WorldSystem.h"

namespace ember {

class AudioSource;
class World;

// The world's sound: the output device with its mixer, the clip library, and every enabled
// AudioSource. At the end of each frame it hands the sources' settings to their voices and lets
// a silent output move playback on by the frame's real time (sound, like a speaker, ignores the
// time scale).
class AudioSystem : public WorldSystem {
  public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    // Whether systems made from now on open the speaker. Off by default (headless runs, tests);
    // the window front end turns it on.
    static void SetAudible(bool audible);
    static bool Audible();

    AudioDevice& device() { return *device_; }
    Mixer& mixer() { return device_->mixer(); }
    const ClipLibrary& library() const { return *library_; }
    // Where clip names are looked up; the game's data/sounds/ unless replaced. Must outlive the system.
    void SetLibrary(const ClipLibrary& library) { library_ = &library; }
    const std::vector<AudioSource*>& sources() const { return sources_; }

    void EndFrame() override;

  private:
    friend class AudioSource;
    VoiceId Add(AudioSource& source);
    void Remove(AudioSource& source);

    World& world_;
    std::unique_ptr<AudioDevice> device_;
    const ClipLibrary* library_;
    std::vector<AudioSource*> sources_;
};

}  // namespace ember

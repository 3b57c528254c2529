#pragma once
#include <string>

#include "platform/audio/VoiceId.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace ember {

class AudioSystem;

// Plays one clip at a time from its object. The fields may change at any moment, also while it
// plays; they reach the mixer on Play and at the end of every frame. Disabling the source (or
// deactivating its object) stops it; enabling it with playOnAwake starts the clip again.
class AudioSource : public Behaviour {
    EMBER_COMPONENT(AudioSource)
  public:
    std::string clip;     // a sound's name in data/sounds/, exactly ("ArrowShoot"); empty = none
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback rate, 0..8
    bool loop = false;
    bool playOnAwake = true;

    ~AudioSource() override;

    // From the start; a source that is already playing restarts.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;
    // The mixer voice while enabled (invalid otherwise), for tools and tests.
    VoiceId voice() const { return voice_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AudioSystem;
    // Hands the fields to the voice; a changed clip name is looked up (and stops the voice).
    void Sync();

    AudioSystem* system_ = nullptr;
    VoiceId voice_;
    std::string boundClip_;
    bool clipBound_ = false;
    std::string warnedClip_;
};

}  // namespace ember

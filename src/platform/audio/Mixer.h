#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/VoiceId.h"

namespace ember {

// Sums playing voices into an output buffer. The game thread changes voices; the audio thread
// calls Mix. Mix holds the lock only to copy the playing voices out and to write their positions
// back, and never allocates: all its buffers are sized when the mixer is made.
class Mixer {
  public:
    static constexpr int kSampleRate = AudioClip::kSampleRate;
    // Frames a stop or restart takes to fade out what was sounding, so neither clicks (5 ms).
    static constexpr int kFadeFrames = 240;

    explicit Mixer(int maxVoices = 256);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // An invalid id when all voices are taken (logged).
    VoiceId CreateVoice();
    void DestroyVoice(VoiceId voice);
    bool Exists(VoiceId voice) const;

    // Changing the clip stops the voice. Calls with a stale or invalid id do nothing.
    void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip);
    void SetVolume(VoiceId voice, float volume);  // clamped to 0..1
    void SetPitch(VoiceId voice, float pitch);    // playback rate, clamped to 0..8
    void SetLoop(VoiceId voice, bool loop);
    // Starts from the beginning; a voice that is already playing restarts. No clip: nothing plays.
    void Play(VoiceId voice);
    void Stop(VoiceId voice);
    bool IsPlaying(VoiceId voice) const;
    // Playback position in seconds of the clip.
    double Position(VoiceId voice) const;
    std::shared_ptr<const AudioClip> Clip(VoiceId voice) const;
    float Volume(VoiceId voice) const;
    float Pitch(VoiceId voice) const;
    bool Loop(VoiceId voice) const;

    void SetMasterVolume(float volume);  // clamped to 0..1
    int PlayingCount() const;

    // Audio thread: fills `frames` frames of `channels` interleaved floats (the mono mix is copied
    // to every channel), replacing what was in `out`.
    void Mix(float* out, int frames, int channels);
    // For outputs that play nothing: moves every playing voice on by `frames` output frames,
    // ending or wrapping them as Mix would. Only for mixers no audio thread is draining.
    void Advance(double frames);

  private:
    struct Slot {
        bool used = false;
        uint32_t generation = 0;
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool playing = false;
        double position = 0.0;      // frames into the clip
        float mixedVolume = 0.0f;   // the gain the last mix ended on; the next one ramps from it
        uint64_t serial = 0;        // changes on every play, stop and clip change
        double fadePosition = 0.0;  // what was sounding before a stop or restart, fading out
        int fadeLeft = 0;
    };

    // A playing voice as the audio thread sees it during one Mix call.
    struct Active {
        int slot;
        uint64_t serial;
        const float* samples;
        int frames;
        float fromVolume, toVolume;
        double rate;
        bool loop, playing;
        double position;
        double fadePosition;
        int fadeLeft;
    };

    Slot* Find(VoiceId voice);
    const Slot* Find(VoiceId voice) const;
    void Retire(std::shared_ptr<const AudioClip> clip);
    void StartFade(Slot& slot);
    std::vector<std::shared_ptr<const AudioClip>> TakeCollectable();

    mutable std::mutex mutex_;
    std::vector<Slot> slots_;
    std::vector<int> freeSlots_;
    uint64_t nextSerial_ = 1;
    float master_ = 1.0f;
    // Clips dropped while a mix was reading them; freed on the game thread once that mix is done.
    std::vector<std::pair<std::shared_ptr<const AudioClip>, uint64_t>> retired_;
    bool mixing_ = false;
    uint64_t mixesDone_ = 0;

    // Audio thread only.
    std::vector<Active> active_;
    std::vector<float> scratch_;
};

}  // namespace ember

/*
 * Ties a component to one mixer voice, held from OnEnable to OnDisable. A non-null system_ marks
 * that span: without it Stop does nothing and the queries return false or zero. Settings flow from
 * the fields through Sync to the voice on enable, on Play and at frame end.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace ember {

EMBER_DEFINE_TYPE(AudioSource)

void AudioSource::Reflect(Reflector<AudioSource>& r) {
    r.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

AudioSource::~AudioSource() {
    // Null if already disabled, or if AudioSystem was destroyed first and cleared it.
    if (system_) system_->Remove(*this);
}

void AudioSource::OnEnable() {
    system_ = &gameObject().world().System<AudioSystem>();
    voice_ = system_->Add(*this);
    // The voice is new, so the clip must be bound again even if its name is unchanged.
    clipBound_ = false;
    Sync();
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
    if (!system_) return;
    system_->Remove(*this);
    system_ = nullptr;
    voice_ = {};
}

void AudioSource::Sync() {
    if (!system_) return;
    Mixer& mixer = system_->mixer();
    // Rebinding stops the voice, so doing it every frame would cut playback off.
    if (!clipBound_ || boundClip_ != clip) {
        std::shared_ptr<const AudioClip> found;
        if (!clip.empty()) {
            found = system_->library().Find(clip);
            // Once per name: a missing sound asked for every frame must not flood the log.
            if (!found && warnedClip_ != clip) {
                warnedClip_ = clip;
                Log::Warning("AudioSource on " + gameObject().name + ": no sound named \"" + clip + "\"");
            }
        }
        // A missing name binds null and still counts as bound, so it is not looked up again until
        // the name changes or the source is re-enabled.
        mixer.SetClip(voice_, std::move(found));
        boundClip_ = clip;
        clipBound_ = true;
    }
    mixer.SetVolume(voice_, volume);
    mixer.SetPitch(voice_, pitch);
    mixer.SetLoop(voice_, loop);
}

void AudioSource::Play() {
    if (!system_) {
        Log::Warning("AudioSource on " + gameObject().name + ": cannot play while disabled");
        return;
    }
    // Lets a clip assigned just before this call be the one that starts.
    Sync();
    system_->mixer().Play(voice_);
}

void AudioSource::Stop() {
    if (system_) system_->mixer().Stop(voice_);
}

bool AudioSource::isPlaying() const {
    return system_ && system_->mixer().IsPlaying(voice_);
}

float AudioSource::time() const {
    return system_ ? static_cast<float>(system_->mixer().Position(voice_)) : 0.0f;
}

}  // namespace ember

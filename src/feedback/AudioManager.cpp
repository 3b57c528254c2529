/*
 * Keeps a list of sound records and drives one audio source for each. SetupSources has to run
 * first, since playing, stopping and muting act on the sources it makes. Muting writes to the
 * source's volume alone, so the record keeps the volume to return to.
 */
#include "feedback/AudioManager.h"

#include "platform/log/Log.h"

namespace emberwood {

EMBER_DEFINE_TYPE(AudioManager)
void AudioManager::Reflect(ember::Reflector<AudioManager>& r) {
    r.Field("sounds", &AudioManager::sounds);
}

EMBER_DEFINE_TYPE(AudioManager::Sound)
void AudioManager::Sound::Reflect(ember::Reflector<Sound>& r) {
    r.Field("name", &Sound::name)
        .Field("clip", &Sound::clip)
        .Field("volume", &Sound::volume)
        .Field("pitch", &Sound::pitch)
        .Field("loop", &Sound::loop);
}

// The pointer leads into the sounds vector, so it must not be kept across a change to that list.
AudioManager::Sound* AudioManager::Find(const std::string& soundName) {
    for (Sound& sound : sounds)
        if (sound.name == soundName) return &sound;
    return nullptr;
}

void AudioManager::SetupSources(ember::GameObject& owner) {
    for (Sound& sound : sounds) {
        auto* source = owner.AddComponent<ember::AudioSource>();
        source->playOnAwake = false;
        source->clip = sound.clip;
        source->volume = sound.volume;
        source->pitch = sound.pitch;
        source->loop = sound.loop;
        sound.source = source;
    }
    // Comes after the loop because PlayAudio skips a record that has no source yet.
    PlayAudio(musicName);
}

void AudioManager::PlayAudio(const std::string& soundName) {
    Sound* sound = Find(soundName);
    EMBER_WARN_IF(!sound, "Sound " + soundName + " not found!");
    if (ember::AudioSource* source = sound->source.Get()) source->Play();
}

void AudioManager::StopAudio(const std::string& soundName) {
    Sound* sound = Find(soundName);
    EMBER_WARN_IF(!sound, "Sound " + soundName + " not found!");
    if (ember::AudioSource* source = sound->source.Get()) source->Stop();
}

void AudioManager::ToggleMusic() {
    Sound* music = Find(musicName);
    // Without a music record the muted flag stays as it was.
    if (!music) return;
    ember::AudioSource* source = music->source.Get();
    if (MusicMuted) {
        if (source) source->volume = music->volume;
        MusicMuted = false;
    } else {
        if (source) source->volume = 0;
        MusicMuted = true;
    }
}

void AudioManager::ToggleSounds() {
    const float mutedVolume = 0;
    for (Sound& sound : sounds) {
        if (sound.name == musicName) continue;
        if (ember::AudioSource* source = sound.source.Get())
            source->volume = SoundMuted ? sound.volume : mutedVolume;
    }
    // Flipped after the loop, which reads the old value: on the first call it is false, so a sound
    // at 0.8 goes to 0, and the next call brings back 0.8.
    SoundMuted = !SoundMuted;
}

}  // namespace emberwood

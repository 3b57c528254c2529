#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/GameObject.h"

namespace emberwood {

// Named sounds and the music. Each record gets one audio source of its own, so a sound never
// overlaps itself: playing it again restarts it. The first record with the name wins. The
// record named "theme" is the music; muting sounds never touches it and muting the music
// touches nothing else.
struct AudioManager {
    EMBER_RECORD(AudioManager)
  public:
    struct Sound {
        EMBER_RECORD(Sound)
      public:
        std::string name;
        std::string clip;  // a sound of data/sounds/
        float volume = 1;  // 0..1
        float pitch = 1;
        bool loop = false;
        ember::Ref<ember::AudioSource> source;  // made by SetupSources
    };

    std::vector<Sound> sounds;

    // Gives every record an audio source on `owner` (the game manager's object) set up from the
    // record, not playing, then starts the music.
    void SetupSources(ember::GameObject& owner);
    // Plays the named sound from its start. Mute only turns the volume down: a muted sound
    // still plays, silently. An unknown name logs a warning; a sound asked for before its
    // source exists is skipped.
    void PlayAudio(const std::string& soundName);
    void StopAudio(const std::string& soundName);
    void ToggleMusic();
    void ToggleSounds();

    bool IsSoundMuted() const { return SoundMuted; }
    bool IsMusicMuted() const { return MusicMuted; }
    const std::string& MusicName() const { return musicName; }

  private:
    Sound* Find(const std::string& soundName);

    std::string musicName = "theme";
    bool SoundMuted = false;
    bool MusicMuted = false;
};

}  // namespace emberwood

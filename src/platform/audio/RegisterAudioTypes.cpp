/*
 * Registers the audio component by calling its StaticType(), keeping no state.
 */
#include "platform/audio/RegisterAudioTypes.h"

#include "platform/audio/AudioSource.h"

namespace ember {

void RegisterAudioTypes() {
    AudioSource::StaticType();
}

}  // namespace ember

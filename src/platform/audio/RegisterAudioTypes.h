#pragma once

namespace ember {

// Makes the audio components known to the scene loader by name.
void RegisterAudioTypes();

}  // namespace ember

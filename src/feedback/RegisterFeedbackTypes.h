#pragma once

namespace emberwood {

// Makes the sound, vibration and effect registries and the feedback behaviours known to the
// scene loader.
void RegisterFeedbackTypes();

}  // namespace emberwood

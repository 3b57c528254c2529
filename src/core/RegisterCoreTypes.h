#pragma once

namespace emberwood {

// Makes the game core's behaviours and tuning records known to the scene loader, and lets the
// run summary report the game's state.
void RegisterCoreTypes();

}  // namespace emberwood

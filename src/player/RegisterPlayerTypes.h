#pragma once

namespace emberwood {

// Makes the player's types known to the scene loader.
void RegisterPlayerTypes();

}  // namespace emberwood

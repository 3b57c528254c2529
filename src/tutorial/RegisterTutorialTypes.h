#pragma once

namespace emberwood {

// Makes the tutorial's types known to the scene loader.
void RegisterTutorialTypes();

}  // namespace emberwood

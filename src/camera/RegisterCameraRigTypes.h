#pragma once

namespace emberwood {

// Makes the camera rig's types known to the scene loader.
void RegisterCameraRigTypes();

}  // namespace emberwood

#pragma once

namespace ember {

// Puts the camera components into the type registry for scene data.
void RegisterCameraTypes();

}  // namespace ember

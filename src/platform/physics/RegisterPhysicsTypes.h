#pragma once

namespace ember {

// Puts the physics components in the type registry, so that scene data can name them.
void RegisterPhysicsTypes();

}  // namespace ember

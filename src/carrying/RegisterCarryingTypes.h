#pragma once

namespace emberwood {

// Registers the carrying components with the reflection registry.
void RegisterCarryingTypes();

}  // namespace emberwood

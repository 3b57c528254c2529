#pragma once

namespace ember {

// Makes the navigation components known to the scene loader by name.
void RegisterNavTypes();

}  // namespace ember

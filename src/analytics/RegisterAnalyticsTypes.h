#pragma once

namespace emberwood {

// Makes the analytics bridge known to the scene loader.
void RegisterAnalyticsTypes();

}  // namespace emberwood

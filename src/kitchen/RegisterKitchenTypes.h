#pragma once

namespace emberwood {

// The stand-on spots, the grill, the counter and the customers, and their summary fields.
void RegisterKitchenTypes();

}  // namespace emberwood

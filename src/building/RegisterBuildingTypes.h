#pragma once

namespace emberwood {

// The building subsystem's types, its start hook and its part of the run summary.
void RegisterBuildingTypes();

}  // namespace emberwood

#pragma once

namespace emberwood {

// The animals' types, their start hook and their part of the run summary.
void RegisterAnimalsTypes();

}  // namespace emberwood

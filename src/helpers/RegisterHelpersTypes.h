#pragma once

namespace emberwood {

// The helper hunters' types and their part of the run summary.
void RegisterHelpersTypes();

}  // namespace emberwood

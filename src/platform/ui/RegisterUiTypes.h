#pragma once

namespace ember {

// Puts the UI components into the type registry for scene data.
void RegisterUiTypes();

}  // namespace ember

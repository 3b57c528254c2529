#pragma once

namespace ember {

// Registers every reflected engine and game type, so scene files can name them.
void RegisterAllTypes();

}  // namespace ember

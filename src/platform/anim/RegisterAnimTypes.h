#pragma once

namespace ember {

// Puts the animation components into the type registry for scene data.
void RegisterAnimTypes();

}  // namespace ember

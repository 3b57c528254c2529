#pragma once

namespace ember {

// The path and its follower, for scene data.
void RegisterPathTypes();

}  // namespace ember

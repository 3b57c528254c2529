#pragma once
#include "platform/render/RenderFrame.h"

namespace ember {

class World;

// The colliders in the debug view, outlined in the physics world's colours. The render system
// adds it as a debug-only contributor.
class ColliderDebugView {
  public:
    // Adds every collider as it stands (nothing when the world has no physics).
    static void Draw(const World& world, RenderFrame& frame);
};

}  // namespace ember

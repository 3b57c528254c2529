#pragma once
#include "platform/math/Rgba8.h"
#include "platform/render/RenderFrame.h"

namespace ember {

class World;

// The navigation mesh in the debug view: polygon edges in one colour and the walkable border in
// a stronger one, lifted a little off the ground so they are not lost in it. The render system
// adds it as a debug-only contributor.
class NavDebugView {
  public:
    static constexpr Rgba8 kInner{80, 200, 255, 255};
    static constexpr Rgba8 kBorder{255, 214, 64, 255};
    static constexpr float kLift = 0.04f;  // metres

    // Adds the world's navigation mesh as it stands (nothing when the world has none).
    static void Draw(const World& world, RenderFrame& frame);
};

}  // namespace ember

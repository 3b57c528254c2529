#pragma once

namespace ember {

// What the last frame cost the GPU side.
struct RenderStats {
    int drawCalls = 0;
    int meshBatches = 0;
    int instances = 0;      // shapes drawn in the main pass
    int shadowCasters = 0;  // shapes drawn into the shadow map
    int particles = 0;
    int uiTriangles = 0;  // screen and world UI
    int lines = 0;
    int triangles = 0;  // everything in the main pass
};

}  // namespace ember

#pragma once
#include <array>
#include <vector>

#include "platform/render/CameraMatrices.h"
#include "platform/render/FrameBatches.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/UiGeometry.h"

namespace ember {

// The CPU side of drawing a frame: sorts the frame's shapes into per-mesh instance batches,
// orders particles for blending and builds the UI and line vertices. Needs no GPU, so it is
// tested and measured on its own.
class FrameBatcher {
  public:
    explicit FrameBatcher(GlyphAtlas& atlas) : atlas_(atlas), ui_(atlas) {}

    // Fills `out` (its memory is reused from frame to frame).
    void Build(const RenderFrame& frame, const CameraMatrices& camera, FrameBatches& out);
    // From now on, shapes wholly outside `view` are left out of the main pass and those also
    // outside `shadow` (the sun's box) out of the shadows too.
    void CullTo(const Mat4& view, const Mat4& shadow);

  private:
    void BuildMeshes(const RenderFrame& frame, FrameBatches& out);
    void BuildParticles(const RenderFrame& frame, const CameraMatrices& camera, FrameBatches& out);
    bool BuildUi(const RenderFrame& frame, const CameraMatrices& camera, FrameBatches& out);

    bool cull_ = false;
    Mat4 view_{1.0f}, shadow_{1.0f};
    GlyphAtlas& atlas_;
    UiGeometry ui_;
    std::vector<int> keys_;  // each shape's sort key this frame
    std::vector<float> depths_;
    std::vector<int> order_;
};

}  // namespace ember

#pragma once
#include <memory>
#include <string>

#include "platform/render/FrameBatcher.h"
#include "platform/render/FrameBatches.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderStats.h"
#include "platform/render/ShadowProjection.h"

namespace ember {

// Draws RenderFrames with OpenGL: the sun's shadow map, the sky, instanced lit shapes with
// hemisphere ambient and fog, see-through shapes, particles, debug lines, world-space and then
// screen-space UI.
class Renderer {
  public:
    static constexpr int kShadowMapSize = 1024;

    // The font the UI text is drawn with; a missing font leaves text out, with one warning.
    explicit Renderer(const std::string& fontPath = GlyphAtlas::DefaultFontPath());
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Creates the GPU resources in the current context. False with the reason in `error`.
    bool Initialise(std::string& error);
    // Draws into the window's framebuffer of this size (drawable pixels).
    void Render(const RenderFrame& frame, int viewportWidth, int viewportHeight);

    const RenderStats& Stats() const { return stats_; }
    const FrameBatches& LastBatches() const { return batches_; }

  private:
    struct Gpu;

    void DrawShadows(const ShadowProjection& shadow);
    void DrawMeshes(const RenderFrame& frame, const CameraMatrices& camera, const ShadowProjection& shadow,
                    bool transparent);
    void DrawSky(const RenderFrame& frame, const CameraMatrices& camera);
    void DrawParticles(const RenderFrame& frame, const CameraMatrices& camera);
    void DrawLines(const CameraMatrices& camera);
    void DrawUi(const std::vector<UiVertex>& vertices, const Mat4& transform, bool depthTested);
    void BindInstances(int batchFirst);

    GlyphAtlas atlas_;
    FrameBatcher batcher_;
    FrameBatches batches_;
    RenderStats stats_;
    std::unique_ptr<Gpu> gpu_;
};

}  // namespace ember

#pragma once
#include "platform/math/Math.h"
#include "platform/math/Rgba8.h"
#include "platform/render/RenderFrame.h"

namespace ember {

class World;

// A small island built from scene objects that exercises every part of the renderer: shapes
// with two material slots casting soft shadows on the grass, see-through shallows, a smoke
// effect, world-space labels and bars, and a HUD. The render smoke test and screenshots of the
// renderer use it.
class DemoScene {
  public:
    static constexpr Rgba8 kGrass{132, 176, 84, 255};
    static constexpr Rgba8 kHudText{255, 248, 230, 255};

    // Creates the island's objects (MeshRenderers, SceneLighting, a ParticleEffect) in the world,
    // points the render system's camera at it and adds the HUD and labels as a contributor, and
    // outlines for the debug view.
    static void Build(World& world);

    // The screen rectangle the HUD's money text is drawn in (top-left, size), for checks.
    static void HudTextArea(int width, int height, Vec2& min, Vec2& size);

  private:
    static void Island(World& world);
    static void Labels(RenderFrame& frame);
    static void Hud(RenderFrame& frame, int width, int height);
};

}  // namespace ember

#pragma once
#include "platform/math/Math.h"
#include "platform/math/Rgba8.h"
#include "platform/render/RenderFrame.h"

namespace ember {

// A small island scene that exercises every part of the renderer: shapes casting soft shadows on
// the grass, water, smoke, world-space labels and bars, and a HUD. The render smoke test and
// screenshots of the renderer use it.
class DemoScene {
public:
    static constexpr Rgba8 kGrass{132, 176, 84, 255};
    static constexpr Rgba8 kHudText{255, 248, 230, 255};

    // Fills the frame for a viewport of this size; `time` in seconds moves the smoke.
    static void Build(RenderFrame& frame, int width, int height, float time = 0.0f);

    // The screen rectangle the HUD's money text is drawn in (top-left, size), for checks.
    static void HudTextArea(int width, int height, Vec2& min, Vec2& size);

private:
    static void World(RenderFrame& frame, float time);
    static void Hud(RenderFrame& frame, int width, int height);
};

}  // namespace ember

#pragma once
#include "platform/math/Rgba8.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/RenderFrame.h"
#include "platform/scene/Behaviour.h"

namespace ember {

// The scene's light and air: the sun shines along this object's forward axis; ambient light,
// sky and fog as the fields say. The last one enabled is the one shown; without any, the
// renderer's defaults apply.
class SceneLighting : public Behaviour {
    EMBER_COMPONENT(SceneLighting)
  public:
    Rgba8 sunColour{255, 244, 224, 255};
    float sunIntensity = 1.0f;
    float shadowStrength = 0.75f;
    float shadowDistance = 45.0f;
    Rgba8 ambientSky{173, 214, 236, 255};
    Rgba8 ambientGround{120, 104, 86, 255};
    float ambientIntensity = 0.55f;
    Rgba8 skyTop{96, 164, 222, 255};
    Rgba8 skyHorizon{206, 230, 238, 255};
    Rgba8 fogColour{206, 230, 238, 255};
    float fogStart = 40.0f;
    float fogEnd = 160.0f;

    // Writes the sun and environment into a frame.
    void Apply(RenderFrame& frame) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ember

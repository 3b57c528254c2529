#pragma once
#include "platform/math/Math.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace ember {

// The root of a UI. A screen canvas is laid out in reference units (1080 x 1920 portrait by
// default) and scaled to the window: `matchWidthOrHeight` 0 keeps the reference width, 1 the
// reference height, values between blend the two (geometrically). A world canvas sits in the
// scene at its object, `worldUnitsPerPixel` metres per canvas unit; it can follow an object at
// an offset and turn to face the main camera (its plane parallel to the screen).
class Canvas : public Behaviour {
    EMBER_COMPONENT(Canvas)
  public:
    enum class RenderMode { ScreenSpace, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpace;
    Vec2 referenceResolution{0.0f};  // 0: the settings' reference resolution
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;  // higher canvases draw over lower ones and are hit first

    Ref<GameObject> follow;
    Vec3 followOffset{0.0f};
    bool faceCamera = true;
    float worldUnitsPerPixel = 0.01f;

    Vec2 ReferenceResolution() const;
    // Window pixels per canvas unit, for a window of `window` pixels.
    float ScaleFactor(Vec2 window) const;
    // The canvas's size in its own units (screen canvases: the window divided by the scale).
    Vec2 Size(Vec2 window) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ember

EMBER_ENUM(ember::Canvas::RenderMode, {"ScreenSpace", ember::Canvas::RenderMode::ScreenSpace},
           {"WorldSpace", ember::Canvas::RenderMode::WorldSpace})

#pragma once
#include "platform/math/Rgba8.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace ember {

// Something a canvas draws in its element's rectangle: the shared colour of images and texts.
// Colour tweens target the graphic.
class Graphic : public Behaviour {
    EMBER_COMPONENT(Graphic)
  public:
    Rgba8 color;
};

}  // namespace ember

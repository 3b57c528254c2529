#pragma once
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiRect.h"

namespace ember {

// A tinted sprite, or a plain colour without one, filled in part by `fillAmount` (0..1):
// horizontal fills from the left, vertical from the bottom, radial clockwise from the top.
class Image : public Graphic {
    EMBER_COMPONENT(Image)
  public:
    enum class FillMethod { Horizontal, Vertical, Radial };

    std::string sprite;  // a name the renderer knows; "" draws a plain rectangle
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  // written freely (tweens); read through FillAmount()

    float FillAmount() const;  // clamped to [0, 1]
    void SetFillAmount(float amount) { fillAmount = amount; }
    // The part of `full` that is filled, for the horizontal and vertical methods.
    UiRect FilledRect(const UiRect& full) const;
    // The swept angle of the radial method, in degrees clockwise from the top.
    float FilledDegrees() const { return FillAmount() * 360.0f; }
};

}  // namespace ember

EMBER_ENUM(ember::Image::FillMethod, {"Horizontal", ember::Image::FillMethod::Horizontal},
           {"Vertical", ember::Image::FillMethod::Vertical}, {"Radial", ember::Image::FillMethod::Radial})

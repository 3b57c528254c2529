/*
 * Exposes the sprite and fill settings to reflection on top of Graphic's fields, and cuts a
 * rectangle down to its filled part.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace ember {

EMBER_DEFINE_TYPE(Image)
void Image::Reflect(Reflector<Image>& r) {
    r.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Method("SetFillAmount", &Image::SetFillAmount);
}

float Image::FillAmount() const {
    // NaN is tested first, since std::clamp would let it through.
    return std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f);
}

UiRect Image::FilledRect(const UiRect& full) const {
    UiRect r = full;
    float f = FillAmount();
    // At 0.25, a rectangle from x 10 to 210 ends at 60; Radial leaves it whole.
    if (fillMethod == FillMethod::Horizontal) r.max.x = full.min.x + full.size().x * f;
    if (fillMethod == FillMethod::Vertical) r.max.y = full.min.y + full.size().y * f;
    return r;
}

}  // namespace ember

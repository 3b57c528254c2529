/*
 * Puts a sprite and a price on one box of the price panel; an icon or label that is not set is
 * skipped.
 */
#include "kitchen/PriceBox.h"

namespace emberwood {

EMBER_DEFINE_TYPE(PriceBox)
void PriceBox::Reflect(ember::Reflector<PriceBox>& r) {
    r.Field("iconImg", &PriceBox::iconImg).Field("priceTxt", &PriceBox::priceTxt);
}

void PriceBox::SetUpPricebox(const std::string& sprite, int price) {
    if (ember::Image* icon = iconImg.Get()) icon->sprite = sprite;
    if (ember::Text* label = priceTxt.Get()) label->SetText(std::to_string(price));
}

}  // namespace emberwood

#pragma once
#include <string>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace emberwood {

// One box of the counter's price panel: an icon and a price.
class PriceBox : public ember::Behaviour {
    EMBER_COMPONENT(PriceBox)
  public:
    ember::Ref<ember::Image> iconImg;
    ember::Ref<ember::Text> priceTxt;

    void SetUpPricebox(const std::string& sprite, int price);
};

}  // namespace emberwood

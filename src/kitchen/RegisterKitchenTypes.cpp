/*
 * Calls StaticType() on the seven kitchen components and then registers the run summary providers,
 * so one call to RegisterKitchenTypes covers both.
 */
#include "kitchen/RegisterKitchenTypes.h"

#include "kitchen/CampShowcase.h"
#include "kitchen/Cooking.h"
#include "kitchen/Customer.h"
#include "kitchen/ExchangeBuilding.h"
#include "kitchen/KitchenSummary.h"
#include "kitchen/OrderArea.h"
#include "kitchen/PriceBox.h"
#include "kitchen/TriggerPoint.h"

namespace emberwood {

void RegisterKitchenTypes() {
    TriggerPoint::StaticType();
    Cooking::StaticType();
    PriceBox::StaticType();
    CampShowcase::StaticType();
    ExchangeBuilding::StaticType();
    OrderArea::StaticType();
    Customer::StaticType();
    RegisterKitchenSummary();
}

}  // namespace emberwood

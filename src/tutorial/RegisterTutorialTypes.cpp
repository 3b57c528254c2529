#include "tutorial/RegisterTutorialTypes.h"

#include "tutorial/TutorialController.h"
#include "tutorial/TutorialCookedMeatStacker.h"
#include "tutorial/TutorialHog.h"
#include "tutorial/TutorialMoney.h"
#include "tutorial/TutorialPoint.h"
#include "tutorial/TutorialRawMeatStacker.h"
#include "tutorial/TutorialShopCookedMeat.h"
#include "tutorial/TutorialSummary.h"

namespace emberwood {

void RegisterTutorialTypes() {
    TutorialController::StaticType();
    TutorialPoint::StaticType();
    TutorialMoney::StaticType();
    TutorialRawMeatStacker::StaticType();
    TutorialShopCookedMeat::StaticType();
    TutorialCookedMeatStacker::StaticType();
    TutorialHog::StaticType();
    RegisterTutorialSummary();
}

}  // namespace emberwood

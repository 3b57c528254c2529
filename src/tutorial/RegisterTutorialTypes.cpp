#include "tutorial/RegisterTutorialTypes.h"

#include <optional>

#include "core/TutorialProgress.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialCookedMeatStacker.h"
#include "tutorial/TutorialGrill.h"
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
    TutorialGrill::StaticType();
    // The game below this folder (the game controller, the counter, the upgrade building and
    // its buttons) reads and reports steps, and finds the pointing hand, through core's view of
    // the tutorial.
    TutorialProgress::Install(
        []() -> std::optional<int> {
            if (const TutorialController* tutorial = TutorialController::instance)
                return tutorial->activeTutorialIndex;
            return std::nullopt;
        },
        [](int index) {
            if (TutorialController* tutorial = TutorialController::instance)
                tutorial->OnCompleteTutorialStep(index);
        });
    TutorialProgress::InstallHand([]() -> ember::GameObject* {
        const TutorialController* tutorial = TutorialController::instance;
        return tutorial ? tutorial->handObject.Get() : nullptr;
    });
    RegisterTutorialSummary();
}

}  // namespace emberwood

#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace emberwood {

class Cooking;
class ExchangeBuilding;

// A development aid for looking at the camp without hunting first: at its first frame it lays
// raw meat on the grill and on the hunter's back, cooked meat and money bundles on the counter,
// and after `hunterDelay` seconds puts the hunter on `hunterSpot`. The game scene keeps it
// inactive; tools/camp-shots switches it on in a copy of the scene for screenshots.
class CampShowcase : public ember::Behaviour {
    EMBER_COMPONENT(CampShowcase)
  public:
    ember::Ref<ember::GameObject> meatPrefab;
    ember::Ref<Cooking> grill;
    ember::Ref<ExchangeBuilding> counter;
    int rawOnGrill = 0;
    int rawOnHunter = 0;
    int cookedOnCounter = 0;
    int moneyOnCounter = 0;
    ember::Ref<ember::GameObject> hunterSpot;
    float hunterDelay = 0;

    void Start() override;

  private:
    ember::GameObject* NewPiece();
    ember::Routine MoveHunterLater();
};

}  // namespace emberwood

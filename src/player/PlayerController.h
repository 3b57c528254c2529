#pragma once
#include <vector>

#include "carrying/Stacker.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace emberwood {

// The hunter. For now it carries what the game manager restores and applies at start: the
// shot damage, one bow model per damage level and the range volumes switched by the helper
// upgrade. Shooting, carrying and trigger reactions grow on this class.
class PlayerController : public ember::Behaviour {
    EMBER_COMPONENT(PlayerController)
  public:
    static PlayerController* instance;

    float damage = 0;  // health taken from an animal per arrow hit
    std::vector<ember::Ref<ember::GameObject>> bowUpgrades;
    std::vector<ember::Ref<ember::GameObject>> ranges;
    ember::Ref<Stacker> stacker;  // the raw meat carried on the back

    ~PlayerController() override;
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace emberwood

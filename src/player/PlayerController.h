#pragma once
#include <vector>

#include "carrying/Stacker.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneSingleton.h"

namespace emberwood {

// The hunter. For now it carries what the stored upgrades restore at start: the shot damage,
// one bow model per damage level and the range volumes switched by the helper upgrade.
// Shooting, carrying and trigger reactions grow on this class.
class PlayerController : public ember::SceneSingleton<PlayerController> {
    EMBER_COMPONENT(PlayerController)
  public:
    float damage = 0;  // health taken from an animal per arrow hit
    std::vector<ember::Ref<ember::GameObject>> bowUpgrades;
    std::vector<ember::Ref<ember::GameObject>> ranges;
    ember::Ref<Stacker> stacker;                            // the raw meat carried on the back
    ember::Ref<Stacker> burgirStacker;                      // the cooked meat carried in the hands
    ember::Ref<ember::ParticleEffect> moneyPickUpParticle;  // played when money reaches the hunter

    void Awake() override;
    // Stand-on spots: stepping onto a volume tagged "TriggerPoint" starts its preparation,
    // stepping off ends it.
    void OnTriggerEnter(ember::Collider& other) override;
    void OnTriggerExit(ember::Collider& other) override;

    // Restores the shot damage and shows the bow model and range volume of the stored levels;
    // the game manager's start hook calls it once the levels are loaded.
    void RestoreUpgrades();
    // Shows the bow model of the stored damage level and the range volume of the stored helper
    // level; a level of -1 leaves the scene as it is.
    void ApplyUpgradeLevels();
};

}  // namespace emberwood

#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace emberwood {

// A building site money is paid into, as the game controller's payment routine sees it.
// Implemented by Construction (src/building/Construction.h); tests pay into a fixture site.
// The payment routine calls AddMoneyToConstruction once per step and stops once the site's own
// object is no longer active in the scene (the site is finished).
class ConstructionSite : public ember::Behaviour {
    EMBER_COMPONENT(ConstructionSite)
  public:
    // Pays at most `value`, at most what the site still lacks and at most the player's money,
    // takes that from the money and stores what the site has received (both in one store
    // write, through ResourcesManager::UpdateMoneyCountWith). Does nothing on a site paid in
    // full.
    virtual void AddMoneyToConstruction(int value, ember::GameObject* moneySpawnPoint) = 0;
};

}  // namespace emberwood

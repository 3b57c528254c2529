#include "player/PlayerController.h"

#include <string>

#include "carrying/PlayerStack.h"
#include "core/GameManager.h"
#include "core/PlayerMeatPile.h"
#include "core/SaveSystemManager.h"
#include "platform/log/Log.h"
#include "platform/reflect/EventList.h"

namespace emberwood {

using ember::Log;

EMBER_DEFINE_TYPE(PlayerController)
void PlayerController::Reflect(ember::Reflector<PlayerController>& r) {
    r.Field("damage", &PlayerController::damage)
        .Field("bowUpgrades", &PlayerController::bowUpgrades)
        .Field("ranges", &PlayerController::ranges)
        .Field("stacker", &PlayerController::stacker)
        .Field("burgirStacker", &PlayerController::burgirStacker)
        .Field("moneyPickUpParticle", &PlayerController::moneyPickUpParticle);
}

void PlayerController::Awake() {
    SceneSingleton::Awake();
    PlayerStack::Set(stacker.Get());
    PlayerMeatPile::Set(stacker ? stacker->collector.Get() : nullptr);
}

namespace {

// The stand-on spots belong to the kitchen, which builds on the player; the player reaches
// them by type and method name.
void CallOnTriggerPoint(ember::Collider& other, const char* method) {
    const ember::TypeInfo* type = ember::TypeRegistry::Instance().Find("TriggerPoint");
    if (!type) return;
    if (ember::Component* point = other.gameObject().GetComponent(*type)) ember::CallMethod(*point, method);
}

}  // namespace

void PlayerController::OnTriggerEnter(ember::Collider& other) {
    if (other.gameObject().CompareTag("TriggerPoint")) CallOnTriggerPoint(other, "TriggerEnter");
}

void PlayerController::OnTriggerExit(ember::Collider& other) {
    if (other.gameObject().CompareTag("TriggerPoint")) CallOnTriggerPoint(other, "TriggerExit");
}

void PlayerController::RestoreUpgrades() {
    damage = SaveSystemManager::LoadField("damage", damage);
    ApplyUpgradeLevels();
}

void PlayerController::ApplyUpgradeLevels() {
    const GameManager* manager = GameManager::instance;
    if (!manager) return;
    const int damageLevel = manager->UpgradeLevel(GameManager::kDamageUpgrade);
    if (damageLevel >= 0) {
        if (damageLevel >= static_cast<int>(bowUpgrades.size()))
            Log::Error("GameManager: damage level " + std::to_string(damageLevel) +
                       " has no bow model (the player has " + std::to_string(bowUpgrades.size()) + ")");
        for (std::size_t i = 0; i < bowUpgrades.size(); ++i)
            if (ember::GameObject* bow = bowUpgrades[i].Get())
                bow->SetActive(static_cast<int>(i) == damageLevel);
    }
    const int hunterLevel = manager->UpgradeLevel(GameManager::kHunterUpgrade);
    if (hunterLevel >= 0) {
        if (hunterLevel >= static_cast<int>(ranges.size()))
            Log::Error("GameManager: helper level " + std::to_string(hunterLevel) +
                       " has no range volume (the player has " + std::to_string(ranges.size()) + ")");
        for (int i = 0; i <= hunterLevel && i < static_cast<int>(ranges.size()); ++i)
            if (ember::GameObject* range = ranges[i].Get()) range->SetActive(i == hunterLevel);
    }
}

}  // namespace emberwood

/*
 * Registers the pacing and look of construction payments with the reflection system, so that each
 * setting can be reached by name.
 */
#include "core/ConstructionManager.h"

namespace emberwood {

EMBER_DEFINE_TYPE(ConstructionManager)
void ConstructionManager::Reflect(ember::Reflector<ConstructionManager>& r) {
    // The strings are separate from the member names: renaming a member does not rename its
    // registered field, and a new member stays unknown to reflection until it is added here.
    r.Field("moneyCountPerTransfer", &ConstructionManager::moneyCountPerTransfer)
        .Field("moneyTransferJumpPower", &ConstructionManager::moneyTransferJumpPower)
        .Field("moneyTransferJumpCount", &ConstructionManager::moneyTransferJumpCount)
        .Field("moneyTransferTime", &ConstructionManager::moneyTransferTime)
        .Field("duplicationOfMoneyTransferInSeconds",
               &ConstructionManager::duplicationOfMoneyTransferInSeconds)
        .Field("sendMoneyEverySeconds", &ConstructionManager::sendMoneyEverySeconds)
        .Field("cameraShakeAmplitude", &ConstructionManager::cameraShakeAmplitude)
        .Field("maxDistanceToKickPlayer", &ConstructionManager::maxDistanceToKickPlayer);
}

}  // namespace emberwood

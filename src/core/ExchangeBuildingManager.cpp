/*
 * Registers the settings for item and money transfers with the reflection system. The code holds
 * no transfer logic; it only ties each member to a name.
 */
#include "core/ExchangeBuildingManager.h"

namespace emberwood {

EMBER_DEFINE_TYPE(ExchangeBuildingManager)
void ExchangeBuildingManager::Reflect(ember::Reflector<ExchangeBuildingManager>& r) {
    using E = ExchangeBuildingManager;
    // Each string is paired with its member by hand, so both halves of a line must name the same
    // setting. Count, power and time fields look alike, and a swapped pair of the same type would
    // still compile.
    r.Field("boxCountPerExchange", &E::boxCountPerExchange)
        .Field("duplicationOfMaterialTransferInSeconds", &E::duplicationOfMaterialTransferInSeconds)
        .Field("delayPerExchange", &E::delayPerExchange)
        .Field("delayPerMoneyStack", &E::delayPerMoneyStack)
        .Field("resourceJumpPower", &E::resourceJumpPower)
        .Field("resourceJumpCount", &E::resourceJumpCount)
        .Field("resourceJumpTime", &E::resourceJumpTime)
        .Field("randomRotationOnJump", &E::randomRotationOnJump)
        .Field("exchange_minRot", &E::exchange_minRot)
        .Field("exchange_maxRot", &E::exchange_maxRot)
        .Field("moneyJumpPower", &E::moneyJumpPower)
        .Field("moneyJumpCount", &E::moneyJumpCount)
        .Field("moneyJumpTime", &E::moneyJumpTime)
        .Field("moneyBoxCountPerGet", &E::moneyBoxCountPerGet)
        .Field("delayPerMoneyGet", &E::delayPerMoneyGet);
}

}  // namespace emberwood

#pragma once
#include "platform/reflect/TypeRegistry.h"

namespace emberwood {

// Pacing and look of the item and money transfers at the counter, the grill and money piles.
struct ExchangeBuildingManager {
    EMBER_RECORD(ExchangeBuildingManager)
  public:
    int boxCountPerExchange = 0;                       // items taken per step, and its growth
    float duplicationOfMaterialTransferInSeconds = 0;  // real seconds between growths
    float delayPerExchange = 0;                        // real seconds between take steps
    float delayPerMoneyStack = 0;                      // real seconds between money items of a sale
    float resourceJumpPower = 0;
    int resourceJumpCount = 0;
    float resourceJumpTime = 0;
    bool randomRotationOnJump = false;
    float exchange_minRot = 0;  // degrees
    float exchange_maxRot = 0;  // degrees
    float moneyJumpPower = 0;
    int moneyJumpCount = 0;
    float moneyJumpTime = 0;
    int moneyBoxCountPerGet = 0;
    float delayPerMoneyGet = 0;  // real seconds
};

}  // namespace emberwood

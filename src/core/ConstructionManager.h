#pragma once
#include "platform/reflect/TypeRegistry.h"

namespace emberwood {

// Pacing and look of paying money into building sites.
struct ConstructionManager {
    EMBER_RECORD(ConstructionManager)
  public:
    int moneyCountPerTransfer = 0;     // first per-step payment, and its growth
    float moneyTransferJumpPower = 0;  // base jump height of a flying money item
    int moneyTransferJumpCount = 0;
    float moneyTransferTime = 0;                    // seconds of one flight
    float duplicationOfMoneyTransferInSeconds = 0;  // real seconds between growths of the payment
    float sendMoneyEverySeconds = 0;                // real seconds between payment steps
    float cameraShakeAmplitude = 0;
    float maxDistanceToKickPlayer = 0;
};

}  // namespace emberwood

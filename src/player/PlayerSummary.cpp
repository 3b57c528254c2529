#include "player/PlayerSummary.h"

#include "platform/report/RunSummary.h"
#include "player/PlayerController.h"

namespace emberwood {

void FillPlayerSummary(nlohmann::json& summary) {
    if (const PlayerController* player = PlayerController::instance) summary["damage"] = player->damage;
}

void RegisterPlayerSummary() {
    ember::RunSummary::SetProvider("player", FillPlayerSummary);
}

}  // namespace emberwood

/*
 * Writes the hunter's damage, position and carried meat into the run summary, leaving the JSON
 * untouched when there is no PlayerController.
 */
#include "player/PlayerSummary.h"

#include "platform/report/RunSummary.h"
#include "player/PlayerController.h"

namespace emberwood {

namespace {

// Carried items are counted as the direct children of the pile's collector; a missing pile or
// collector counts as 0.
int CarriedCount(const ember::Ref<Stacker>& pile) {
    const ember::GameObject* collector = pile ? pile->collector.Get() : nullptr;
    return collector ? collector->transform().childCount() : 0;
}

}  // namespace

void FillPlayerSummary(nlohmann::json& summary) {
    const PlayerController* player = PlayerController::instance;
    if (!player) return;
    summary["damage"] = player->damage;
    const ember::Vec3 at = player->transform().position();
    summary["player"] = {{"position", {at.x, at.y, at.z}},
                         {"rawMeat", CarriedCount(player->stacker)},
                         {"cookedMeat", CarriedCount(player->burgirStacker)}};
}

void RegisterPlayerSummary() {
    ember::RunSummary::SetProvider("player", FillPlayerSummary);
}

}  // namespace emberwood

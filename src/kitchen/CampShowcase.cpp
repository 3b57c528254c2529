/*
 * Fills the camp with ready-made pieces through the same stackers the game uses, so the piles look
 * as they would in play. Start runs each step only if its target is set, and NewPiece supplies the
 * meat for all the piles. Moving the hunter is left to a routine, because it has to wait out a
 * delay and then span a frame.
 */
#include "kitchen/CampShowcase.h"

#include "carrying/Resource.h"
#include "kitchen/Cooking.h"
#include "kitchen/ExchangeBuilding.h"
#include "platform/log/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/World.h"
#include "player/PlayerController.h"

namespace emberwood {

using ember::GameObject;

EMBER_DEFINE_TYPE(CampShowcase)
void CampShowcase::Reflect(ember::Reflector<CampShowcase>& r) {
    r.Field("meatPrefab", &CampShowcase::meatPrefab)
        .Field("grill", &CampShowcase::grill)
        .Field("counter", &CampShowcase::counter)
        .Field("rawOnGrill", &CampShowcase::rawOnGrill)
        .Field("rawOnHunter", &CampShowcase::rawOnHunter)
        .Field("cookedOnCounter", &CampShowcase::cookedOnCounter)
        .Field("moneyOnCounter", &CampShowcase::moneyOnCounter)
        .Field("hunterSpot", &CampShowcase::hunterSpot)
        .Field("hunterDelay", &CampShowcase::hunterDelay);
}

// Returns null without a prefab, so callers must test the result. The piece starts at this
// object's position, and its stacker takes it from there.
GameObject* CampShowcase::NewPiece() {
    const GameObject* prefab = meatPrefab.Get();
    if (!prefab) return nullptr;
    GameObject* piece = gameObject().world().Instantiate(*prefab);
    piece->transform().SetPosition(gameObject().transform().position());
    return piece;
}

void CampShowcase::Start() {
    EMBER_ERROR_IF(!meatPrefab, "CampShowcase " + gameObject().Path() + ": no meatPrefab");
    if (Cooking* g = grill.Get())
        for (int i = 0; i < rawOnGrill; ++i)
            if (GameObject* piece = NewPiece()) g->rawMeatStacker->ReceiveItem(piece, false);
    if (PlayerController* player = PlayerController::instance)
        for (int i = 0; i < rawOnHunter; ++i)
            if (GameObject* piece = NewPiece())
                if (auto* resource = piece->GetComponent<Resource>())
                    resource->GotToStacker(player->stacker.Get());
    if (ExchangeBuilding* c = counter.Get()) {
        for (int i = 0; i < cookedOnCounter; ++i) {
            GameObject* piece = NewPiece();
            if (!piece) break;
            if (auto* resource = piece->GetComponent<Resource>()) {
                // A piece made here never went over the grill, so it gets by hand the index and
                // the buns that Cooking gives a cooked one.
                resource->resourceIndex = 1;
                if (GameObject* buns = resource->buns.Get()) buns->SetActive(true);
            }
            c->counterMeatStacker->ReceiveItem(piece, false);
        }
        // Stands outside the meat loop, so money still appears when a missing prefab ended that
        // loop early.
        for (int i = 0; i < moneyOnCounter; ++i) c->SpawnMoney();
    }
    if (hunterSpot) StartRoutine(MoveHunterLater());
}

ember::Routine CampShowcase::MoveHunterLater() {
    co_await ember::Wait(hunterDelay);
    PlayerController* player = PlayerController::instance;
    GameObject* spot = hunterSpot.Get();
    if (!player || !spot) co_return;
    auto* mover = player->gameObject().GetComponent<ember::CharacterController>();
    // The controller stays off from before the jump until the end of the frame, so it cannot work
    // against the position set directly on the transform.
    if (mover) mover->SetEnabled(false);
    player->gameObject().transform().SetPosition(spot->transform().position());
    co_await ember::EndOfFrame();
    if (mover) mover->SetEnabled(true);
}

}  // namespace emberwood

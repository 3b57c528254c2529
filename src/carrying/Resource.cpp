/*
 * Takes a piece from the ground into a pile and counts it on landing. GotToStacker marks it, lets
 * the Stacker start its flight and removes its physics; WaitTweenEnd then waits for the flight,
 * reports the units to GameManager and bulges the player's pile.
 */
#include "carrying/Resource.h"

#include "carrying/Stacker.h"
#include "core/GameManager.h"
#include "core/PlayerMeatPile.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"

namespace emberwood {

using ember::GameObject;

EMBER_DEFINE_TYPE(Resource)
void Resource::Reflect(ember::Reflector<Resource>& r) {
    r.Field("resourceCount", &Resource::resourceCount)
        .Field("resourceIndex", &Resource::resourceIndex)
        .Field("pickedUp", &Resource::pickedUp)
        .Field("buns", &Resource::buns);
}

void Resource::GotToStacker(Stacker* stacker) {
    if (pickedUp) return;
    EMBER_ERROR_IF(!stacker,
                   "Resource " + gameObject().Path() + ": picked up into no stack; it stays where it is");
    if (GameManager* manager = GameManager::instance)
        manager->VFX_Manager.SpawnVfx("PickUpMeat", gameObject().transform().position());
    // Set before the flight, so a second touch in the meantime cannot collect and count the piece
    // twice.
    pickedUp = true;
    stacker->ReceiveItem(&gameObject(), false);
    StopBeingPhysical();
    // Started after ReceiveItem, because the routine waits only while a tween is running; started
    // earlier it could count the piece before it flew.
    StartRoutine(WaitTweenEnd());
}

// Off the ground for good: no body for the physics to drop, no volume to be touched again.
void Resource::StopBeingPhysical() {
    ember::World& world = gameObject().world();
    if (auto* body = gameObject().GetComponent<ember::Rigidbody>()) world.Destroy(body);
    if (auto* volume = gameObject().GetComponent<ember::SphereCollider>()) world.Destroy(volume);
}

ember::Routine Resource::WaitTweenEnd() {
    // A piece already in its cell has no flight to wait for and is counted without one.
    co_await ember::WaitWhile([this] { return gameObject().world().tweens().IsTweening(&gameObject()); });
    if (GameManager* manager = GameManager::instance) {
        manager->resourcesManager.UpdateResourceCount(resourceCount, resourceIndex);
    } else {
        ember::Log::Warning("Resource " + gameObject().Path() +
                            ": no GameManager in the scene; the piece is not counted");
    }
    co_await ember::EndOfFrame();
    BulgePlayerStack();
}

void Resource::BulgePlayerStack() {
    GameObject* pile = PlayerMeatPile::Stack();
    if (!pile) return;
    ember::Ref<GameObject> target(pile);
    ember::TweenService& tweens = pile->world().tweens();
    // Axes 0 and 2 are x and z, so the height stays. Each jumps to 1.2 in no time and eases back
    // to 1 over 0.2 s; both are fixed values, so repeated landings do not add up.
    for (int axis : {0, 2}) {
        tweens.ScaleAxis(target, axis, 1.2f, 0).OnComplete([target, axis] {
            if (GameObject* o = target.Get())
                o->world().tweens().ScaleAxis(o, axis, 1.0f, 0.2f).SetEase(ember::Ease::OutSine);
        });
    }
}

}  // namespace emberwood

/*
 * Handles two bound actions on an animal's model: DeathAction spawns an effect and drops meat, and
 * FallAction spawns dust. DeathAction picks the shared rotation before it starts MeatSpawner,
 * which creates the pieces one after another across frames. Each piece also gets its own
 * ColliderDelay routine, which holds back its sphere collider. Pieces are kept as references
 * across waits because they can be destroyed meanwhile.
 */
#include "animals/AnimalAnimController.h"

#include "core/GameManager.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"

namespace emberwood {

using ember::GameObject;
using ember::Ref;

EMBER_DEFINE_TYPE(AnimalAnimController)
void AnimalAnimController::Reflect(ember::Reflector<AnimalAnimController>& r) {
    r.Field("particleSpawnPoint", &AnimalAnimController::particleSpawnPoint)
        .Field("fallParticleSpawnPoint", &AnimalAnimController::fallParticleSpawnPoint)
        .Field("spawnMeatAmount", &AnimalAnimController::spawnMeatAmount)
        .Field("meatObject", &AnimalAnimController::meatObject)
        .Method("DeathAction", &AnimalAnimController::DeathAction)
        .Method("FallAction", &AnimalAnimController::FallAction);
}

void AnimalAnimController::DeathAction() {
    // One draw serves all three axes: 40 gives a rotation of (40, 40, 40).
    const float r = static_cast<float>(gameObject().world().random().RangeInt(-180, 180));
    randRot = ember::Vec3(r, r, r);
    const GameObject* at = particleSpawnPoint.Get();
    EMBER_ERROR_IF(
        !at, "AnimalAnimController " + gameObject().Path() + ": no particleSpawnPoint; no meat is dropped");
    if (const GameManager* manager = GameManager::instance)
        manager->VFX_Manager.SpawnVfx("DeathAnimal", at->transform().position());
    StartRoutine(MeatSpawner());
}

ember::Routine AnimalAnimController::MeatSpawner() {
    ember::World& world = gameObject().world();
    // An amount of zero or less drops nothing. Two end-of-frame waits per piece spread the drops
    // out instead of creating them all at once.
    for (int i = 0; i < spawnMeatAmount; ++i) {
        const GameObject* original = meatObject.Get();
        const GameObject* at = particleSpawnPoint.Get();
        // Checked for each piece, since either object can vanish between drops; the remaining
        // pieces are then given up.
        if (!original || !at) {
            ember::Log::Error("AnimalAnimController " + gameObject().Path() + ": no meat template to drop");
            co_return;
        }
        GameObject* piece = world.Instantiate(*original, at->transform().position(), ember::Quat(1, 0, 0, 0));
        Ref<GameObject> dropped(piece);
        StartRoutine(ColliderDelay(dropped));
        co_await ember::EndOfFrame();
        // The piece is read again after the wait, and one already destroyed is skipped while the
        // loop goes on.
        if ((piece = dropped.Get())) {
            world.tweens().Rotate(piece, randRot, 0.3f);
            auto* body = piece->AddComponent<ember::Rigidbody>();
            body->AddForce(ember::math::Up * 0.1f + ember::Vec3(0, 0, 1), ember::ForceMode::Force);
            // The box goes on the first child and gives the moving body a solid shape, as the
            // sphere on the root is disabled at first and later becomes a trigger.
            if (ember::Transform* visible = piece->transform().GetChild(0))
                visible->gameObject().AddComponent<ember::BoxCollider>();
        }
        co_await ember::EndOfFrame();
    }
}

// The sphere is off for the first half second and then returns as a trigger, so it detects contact
// without blocking movement. A piece without a sphere, or one destroyed during the wait, is left
// alone.
ember::Routine AnimalAnimController::ColliderDelay(Ref<GameObject> piece) {
    if (GameObject* p = piece.Get())
        if (auto* volume = p->GetComponent<ember::SphereCollider>()) volume->SetEnabled(false);
    co_await ember::Wait(0.5);
    if (GameObject* p = piece.Get())
        if (auto* volume = p->GetComponent<ember::SphereCollider>()) {
            volume->SetEnabled(true);
            volume->settings.isTrigger = true;
        }
}

void AnimalAnimController::FallAction() {
    const GameObject* at = fallParticleSpawnPoint.Get();
    const GameManager* manager = GameManager::instance;
    if (!at || !manager) return;
    // The rotation is applied only if an effect object came back, and turns it 90 degrees about
    // its local x axis.
    if (GameObject* dust = manager->VFX_Manager.SpawnVfx("FallAnimal", at->transform().position()))
        dust->transform().SetLocalEulerAngles(ember::Vec3(90, 0, 0));
}

}  // namespace emberwood

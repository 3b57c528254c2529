/*
 * Turns contact with range volumes into the hunter's choice of target, and arrow hits into damage,
 * feedback and death. Colliders tagged "Range" put the animal on GameController's list and, while
 * contact lasts, let it claim the target fields of PlayerController; leaving clears those fields
 * after a delay. DamageAnimal plays the feedback, subtracts the player's damage and goes on to Die
 * below 1 health. SetArrowIn has to come before the fatal hit, because PushAnimal takes its
 * direction from that arrow. An absent singleton or scene reference skips only the part that needs
 * it.
 */
#include "animals/Animal.h"

#include <algorithm>

#include "animals/AnimalWandering.h"
#include "camera/CameraShaker.h"
#include "core/GameController.h"
#include "core/GameManager.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "platform/sceneio/Settings.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Image.h"
#include "player/CharacterAnimations.h"
#include "player/HelperHunters.h"
#include "player/PlayerController.h"

namespace emberwood {

using ember::GameObject;
using ember::Ref;

EMBER_DEFINE_TYPE(Animal)
void Animal::Reflect(ember::Reflector<Animal>& r) {
    r.Field("health", &Animal::health)
        .Field("maxHealth", &Animal::maxHealth)
        .Field("animalMeshes", &Animal::animalMeshes)
        .Field("defSpeed", &Animal::defSpeed)
        .Field("slowSpeed", &Animal::slowSpeed)
        .Field("animator", &Animal::animator)
        .Field("deathAnimator", &Animal::deathAnimator)
        .Field("particlePos", &Animal::particlePos)
        .Field("hitPoints", &Animal::hitPoints)
        .Field("arrowIn", &Animal::arrowIn)
        .Field("animalMesh", &Animal::animalMesh)
        .Field("defMaterial", &Animal::defMaterial)
        .Field("damageMaterial", &Animal::damageMaterial)
        .Field("canvas", &Animal::canvas)
        .Field("healthBar", &Animal::healthBar)
        .Method("DamageAnimal", &Animal::DamageAnimal)
        .Method("PushAnimal", &Animal::PushAnimal);
}

namespace {

// Erases the first match only. OnTriggerEnter appends without looking for duplicates, so an animal
// inside two range volumes is listed twice and each exit takes out one entry. An animal not on the
// list is ignored.
void RemoveOne(std::vector<Ref<GameObject>>& list, const GameObject* animal) {
    auto it = std::find_if(list.begin(), list.end(),
                           [animal](const Ref<GameObject>& r) { return r.Get() == animal; });
    if (it != list.end()) list.erase(it);
}

void HunterGoesIdle(PlayerController& player) {
    if (auto* animations = player.gameObject().GetComponent<CharacterAnimations>()) animations->GoIdle();
}

void SetShooting(PlayerController& player, bool shooting) {
    if (ember::Animator* bow = player.crossbowAnimator.Get()) bow->SetBool("Shooting", shooting);
}

}  // namespace

void Animal::Start() {
    wandering = Ref<AnimalWandering>(gameObject().GetComponent<AnimalWandering>());
    // The loaded health becomes the maximum, replacing any loaded maxHealth, so this has to run
    // before the first hit.
    maxHealth = health;
    // The agent's speed replaces the loaded defSpeed; without an agent the loaded value stays and
    // is what OnTriggerExit restores.
    if (auto* agent = gameObject().GetComponent<ember::NavMeshAgent>()) defSpeed = agent->params.speed;
}

// ---- the hunter's range

void Animal::OnTriggerEnter(ember::Collider& other) {
    if (!other.gameObject().CompareTag("Range")) return;
    if (GameController* controller = GameController::instance)
        controller->animalsList.emplace_back(&gameObject());
}

// Runs repeatedly while contact lasts, so targeting repairs itself after a target is lost. With A
// and B in range, A claims the empty target; B then finds A there and enters itself as
// otherTargetedAnimal, until A's next call sets that field back to A.
void Animal::OnTriggerStay(ember::Collider& other) {
    if (!other.gameObject().CompareTag("Range")) return;
    PlayerController* player = PlayerController::instance;
    if (!player) return;
    // Die clears the target but leaves animalIsInRange set. Lowering the stale flag here lets the
    // next animal in range claim the target in this same call.
    if (player->animalIsInRange && !player->targetedAnimal) player->animalIsInRange = false;
    if (!player->animalIsInRange && !player->targetedAnimal) {
        player->animalIsInRange = true;
        player->targetedAnimal = Ref<GameObject>(&gameObject());
    }
    if (player->animalIsInRange && player->targetedAnimal.Get() != &gameObject())
        player->otherTargetedAnimal = Ref<GameObject>(&gameObject());
    else
        player->otherTargetedAnimal = player->targetedAnimal;
    if (AnimalWandering* walk = wandering.Get()) walk->speed = slowSpeed;
    if (gameObject().activeInHierarchy()) TintRanges(true);
    SetShooting(*player, true);
}

void Animal::OnTriggerExit(ember::Collider& other) {
    if (!other.gameObject().CompareTag("Range")) return;
    if (GameController* controller = GameController::instance)
        RemoveOne(controller->animalsList, &gameObject());
    PlayerController* player = PlayerController::instance;
    // The target is not dropped at once: CheckTrigger clears it half a second later.
    if (player && player->animalIsInRange) StartRoutine(CheckTrigger());
    // The speed is restored before the player check, so the animal does not stay slow when there
    // is no player.
    if (AnimalWandering* walk = wandering.Get()) walk->speed = defSpeed;
    if (!player) return;
    HunterGoesIdle(*player);
    SetShooting(*player, false);
    TintRanges(false);
    // Stops every helper, not just those shooting at this animal.
    for (GameObject* helper : HelperHunters::All()) HelperHunters::StopShooting(*helper);
}

ember::Routine Animal::CheckTrigger() {
    // Singletons and references are looked up again after each wait, since they may have gone in
    // the meantime.
    co_await ember::Wait(0.5);
    if (PlayerController* player = PlayerController::instance) {
        player->targetedAnimal = {};
        player->otherTargetedAnimal = {};
        player->canShoot = false;
        player->animalIsInRange = !player->animalIsInRange;
    }
    if (GameObject* bar = canvas.Get()) gameObject().world().tweens().Scale(bar, 0.0f, 0.5f);
    // The wait outlasts the half-second shrink, so the bar is switched off only once it has
    // closed.
    co_await ember::Wait(1);
    if (GameObject* bar = canvas.Get()) bar->SetActive(false);
}

void Animal::TintRanges(bool inRange) const {
    PlayerController* player = PlayerController::instance;
    const GameManager* manager = GameManager::instance;
    if (!player || !manager) return;
    const ember::Rgba8 colour = inRange ? manager->inRangeColor : manager->defColor;
    ember::TweenService& tweens = gameObject().world().tweens();
    for (ember::Image* image : player->RangeImages()) {
        // Restarting a tween toward the colour the image already shows changes nothing.
        if (image->color == colour && !tweens.IsTweening(image)) continue;
        // A fade still running toward the other colour would fight the new one over the same
        // image, so it is stopped first.
        tweens.Kill(image);
        // The setter runs on later frames and goes through the reference, so an image destroyed
        // during the fade is skipped.
        Ref<ember::Image> tinted(image);
        tweens.To(
            image, [image] { return image->color; },
            [tinted](ember::Rgba8 c) {
                if (ember::Image* im = tinted.Get()) im->color = c;
            },
            colour, 0.15f);
    }
}

// ---- hits and death

void Animal::DamageAnimal() {
    // Feedback and damage need health above 0, but the death check does not, so a hit on a dead
    // animal goes straight to Die. With health 3 and damage 2, the first hit leaves 1 and the
    // animal lives; the second leaves -1 and kills it. Without a player a hit subtracts nothing.
    PlayerController* player = PlayerController::instance;
    ember::World& world = gameObject().world();
    if (health > 0) {
        if (ember::Animator* anim = animator.Get()) anim->SetTrigger("Clicked");
        if (GameObject* bar = canvas.Get()) {
            bar->SetActive(true);
            // The bar may be destroyed during the first tenth of a second, so the callback that
            // settles it back to 1.0 holds a reference instead of the pointer.
            Ref<GameObject> popped(bar);
            world.tweens().Scale(bar, 1.4f, 0.1f).OnComplete([popped] {
                if (GameObject* b = popped.Get()) b->world().tweens().Scale(b, 1.0f, 0.1f);
            });
        }
        if (CameraShaker* shaker = player ? player->gameObject().GetComponent<CameraShaker>() : nullptr)
            StartRoutine(shaker->Shake());
        StartRoutine(FlashEffect());
    }
    if (health > 0) {
        health -= player ? player->damage : 0;
        // The bar's full width is a scale of 0.01, not 1: health 3 of 4 gives 0.75 / 100 = 0.0075.
        // A maxHealth of 0 gives 0 instead of a division by zero.
        if (GameObject* bar = healthBar.Get())
            world.tweens().ScaleAxis(bar, 0, maxHealth > 0 ? health / maxHealth / 100 : 0, 0.5f);
        SpawnHitEffect();
    }
    if (health < 1) Die();
}

void Animal::SpawnHitEffect() const {
    const GameManager* manager = GameManager::instance;
    const GameObject* at = particlePos.Get();
    if (!manager || !at) return;
    // Two upgrade levels share one effect: -1 and 0 give the first, 1 and 2 the second, 3 and 4
    // the third. Any other level, such as 5, spawns nothing.
    const int level = manager->UpgradeLevel(GameManager::kDamageUpgrade);
    const char* effect = nullptr;
    if (level == -1 || level == 0) effect = "HitAnimal1";
    if (level == 1 || level == 2) effect = "HitAnimal2";
    if (level == 3 || level == 4) effect = "HitAnimal3";
    if (effect) manager->VFX_Manager.SpawnVfx(effect, at->transform().position());
}

// Runs again on every hit of a dead animal: everything but the push is repeated, and the
// object is still removed 5 s after the first death.
void Animal::Die() {
    ember::World& world = gameObject().world();
    if (GameController* controller = GameController::instance)
        RemoveOne(controller->animalsList, &gameObject());
    PushAnimal();
    if (ember::Animator* death = deathAnimator.Get()) death->SetBool("Dead", true);
    if (AnimalWandering* walk = wandering.Get()) walk->canWalk = false;
    if (ember::Animator* anim = animator.Get()) anim->SetEnabled(false);
    gameObject().SetLayer(ember::Settings::Active().LayerIndex("DeadAnimal"));
    if (PlayerController* player = PlayerController::instance) {
        player->targetedAnimal = {};
        SetShooting(*player, false);
        HunterGoesIdle(*player);
        TintRanges(false);
        player->canShoot = false;
    }
    for (GameObject* helper : HelperHunters::All()) HelperHunters::StopShooting(*helper);
    // The died flag keeps the kill count and the delayed removal to one per animal, however many
    // arrows hit the body.
    if (!died) {
        died = true;
        ++killed;
        world.Destroy(&gameObject(), 5);
    }
    if (GameObject* bar = canvas.Get()) world.tweens().Scale(bar, 0.0f, 0.5f);
}

void Animal::PushAnimal() {
    GameObject* shot = arrowIn.Get();
    // canPush turns true once the push has been used. Without an arrow it stays false, so a later
    // call can still push.
    if (canPush || !shot) return;
    canPush = true;
    auto* body = gameObject().GetComponent<ember::Rigidbody>();
    if (!body) return;
    // Forces do not move a kinematic body, so physics has to take over before the impulse is
    // added.
    body->settings.isKinematic = false;
    // The arrow's first child, if it has one, gives the flight direction; otherwise the arrow's
    // own transform does.
    const ember::Transform* flight =
        shot->transform().childCount() > 0 ? shot->transform().GetChild(0) : &shot->transform();
    const GameManager* manager = GameManager::instance;
    const float force = manager ? manager->animalDeathForce : 0,
                up = manager ? manager->animalDeathForceUp : 0;
    body->AddForce(flight->forward() * force + ember::math::Up * up, ember::ForceMode::Impulse);
}

// Swaps only material slot 0 and keeps the others; a mesh with no slots gets one. The end restores
// defMaterial rather than a remembered material, because a second hit during the flash would
// remember the damage material and leave it on.
ember::Routine Animal::FlashEffect() {
    const GameManager* manager = GameManager::instance;
    const float seconds = manager ? manager->damageFlashTime : 0;
    if (ember::MeshRenderer* mesh = animalMesh.Get()) {
        std::vector<ember::Material> slots = mesh->materials;
        if (slots.empty()) slots.resize(1);
        slots[0] = damageMaterial;
        mesh->materials = slots;
    }
    co_await ember::Wait(seconds);
    if (ember::MeshRenderer* mesh = animalMesh.Get()) {
        std::vector<ember::Material> slots = mesh->materials;
        if (slots.empty()) slots.resize(1);
        slots[0] = defMaterial;
        mesh->materials = slots;
    }
}

}  // namespace emberwood

/*
 * Drives the hunter frame by frame from the joystick: a walk, a turn toward that walk, and a fall.
 * Awake turns the ground layer names into groundMask, which both the box test ahead and the sphere
 * test at the feet use. Update runs Move, Rotation and FixGravity in that order, but only while
 * the character mover is set and enabled. Walking and falling are two separate moves of that
 * mover, while the turn is written straight to the transform.
 */
#include "player/PlayerMovement.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "core/GameManager.h"
#include "core/UIController.h"
#include "platform/camera/MainCamera.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/DebugShapes.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Clock.h"
#include "platform/scene/World.h"
#include "platform/sceneio/Settings.h"
#include "player/CharacterAnimations.h"

namespace emberwood {

EMBER_DEFINE_TYPE(PlayerMovement)
void PlayerMovement::Reflect(ember::Reflector<PlayerMovement>& r) {
    r.Field("characterController", &PlayerMovement::characterController)
        .Field("groundLayer", &PlayerMovement::groundLayer)
        .Field("forwardChecker", &PlayerMovement::forwardChecker)
        .Field("moving", &PlayerMovement::moving)
        .Field("animSpeed", &PlayerMovement::animSpeed)
        .Field("groundCheck", &PlayerMovement::groundCheck)
        .Field("groundDistance", &PlayerMovement::groundDistance)
        .Field("gravity", &PlayerMovement::gravity)
        .Field("forwardCheckerGizmoColor", &PlayerMovement::forwardCheckerGizmoColor);
}

namespace {

// A direction shorter than this does not turn the hunter.
constexpr float kMinTurnSqr = 9.99999944e-11f;

// Normalised linear interpolation the short way round.
ember::Quat Nlerp(ember::Quat from, ember::Quat to, float t) {
    // q and -q are the same rotation, so a negative dot product means the blend would take the
    // long way round; negating one end prevents that.
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(from * (1 - t) + to * t);
}

}  // namespace

void PlayerMovement::Awake() {
    const ember::Settings& settings = ember::Settings::Active();
    groundMask = settings.Mask(groundLayer);
    for (const std::string& layer : groundLayer)
        if (settings.LayerIndex(layer) < 0)
            ember::Log::Error(gameObject().name + ": PlayerMovement.groundLayer: unknown layer \"" + layer +
                              "\" (the layers are listed in settings.json)");
}

void PlayerMovement::OnEnable() {
    // The debug view (Tab) outlines the box ahead that must find ground.
    ember::Ref<PlayerMovement> self(this);
    gizmo = gameObject().world().System<ember::RenderSystem>().AddContributor(
        [self](ember::RenderFrame& frame, int, int) {
            // The callback outlives this call, so it goes through the Ref and draws nothing once
            // the component or its box no longer resolves.
            PlayerMovement* movement = self.Get();
            ember::GameObject* box = movement ? movement->forwardChecker.Get() : nullptr;
            if (!box) return;
            ember::Mat4 place = glm::translate(ember::Mat4(1.0f), box->transform().position());
            ember::DebugShapes::Box(frame, place, box->transform().localScale,
                                    movement->forwardCheckerGizmoColor);
        },
        true);
}

void PlayerMovement::OnDisable() {
    if (auto* render = gameObject().world().FindSystem<ember::RenderSystem>())
        render->RemoveContributor(gizmo);
    gizmo = 0;
}

void PlayerMovement::Update() {
    ember::CharacterController* mover = characterController.Get();
    if (!mover || !mover->enabled()) return;
    Move();
    Rotation();
    FixGravity();
}

// A missing UI, panel or joystick counts as zero input: the hunter stands still, yet FixGravity
// still runs.
ember::Vec2 PlayerMovement::JoystickInput() const {
    UIController* ui = UIController::instance;
    InGamePanel* panel = ui ? ui->inGamePanel.Get() : nullptr;
    ember::Joystick* stick = panel ? panel->joystick.Get() : nullptr;
    if (!stick) return ember::Vec2(0.0f);
    return ember::Vec2(stick->Horizontal(), stick->Vertical());
}

// The camera's height component is dropped, so the walk stays level. With a camera pitched 60
// degrees down, the level part of forward is 0.5 long, and a full push up gives a direction of
// length 0.5.
ember::Vec3 PlayerMovement::WalkDirection(ember::Vec2 input) const {
    ember::Vec3 f = ember::MainCamera::forward(), r = ember::MainCamera::right();
    float h = input.x, v = input.y;
    return ember::Vec3(f.x * v + r.x * h, 0, f.z * v + r.z * h);
}

void PlayerMovement::Move() {
    ember::Vec2 input = JoystickInput();
    ember::Vec3 direction = WalkDirection(input);
    // A sum of magnitudes, not a length: input (0.6, -0.8) gives 1.4.
    animSpeed = std::fabs(input.y) + std::fabs(input.x);
    moving = animSpeed > 0;
    if (GameManager::instance) GameManager::instance->audioManager.PlayAudio("PlayerWalking");
    auto* animations = gameObject().GetComponent<CharacterAnimations>();
    if (CanMoveForward()) {
        float speed = GameManager::instance ? GameManager::instance->movementManager.playerMoveSpeed : 0;
        // Relies on Update having found the mover. Without a GameManager the speed is 0, so this
        // is a move of zero length.
        characterController->Move(direction * speed * ember::Time::deltaTime());
        if (animations) animations->StartMoveAnim(animSpeed, false);
    } else {
        // At the edge the hunter makes no step; the animation keeps the speed it last had.
        moving = false;
    }
}

bool PlayerMovement::CanMoveForward() const {
    ember::GameObject* box = forwardChecker.Get();
    if (!box) return false;
    // The identity rotation keeps the box aligned to the world axes however the hunter is turned;
    // only its centre follows the checker object.
    return ember::Physics::CheckBox(box->transform().position(), box->transform().localScale,
                                    ember::Quat(1, 0, 0, 0), groundMask);
}

void PlayerMovement::Rotation() {
    ember::Vec3 direction = WalkDirection(JoystickInput());
    // With no direction there is no heading to look along, so the hunter keeps its last facing.
    if (direction.x * direction.x + direction.z * direction.z < kMinTurnSqr) return;
    float rate = GameManager::instance ? GameManager::instance->movementManager.playerRotationSpeed : 0;
    // The share of the remaining turn made this frame. A rate of 10 at 0.02 s gives 0.2; a slow
    // frame of 0.2 s would give 2, and the clamp makes it land on the target instead of
    // overshooting.
    float t = ember::math::Clamp01(rate * ember::Time::deltaTime());
    ember::Quat target = ember::math::LookRotation(direction, ember::math::Up);
    transform().SetRotation(Nlerp(transform().rotation(), target, t));
}

void PlayerMovement::FixGravity() {
    ember::CharacterController* mover = characterController.Get();
    ember::GameObject* feet = groundCheck.Get();
    isGrounded =
        feet && ember::Physics::CheckSphere(feet->transform().position(), groundDistance, groundMask);
    // Stops fall speed from piling up while standing, yet keeps a slight downward push. With
    // gravity -9.81 and a 0.02 s frame, y becomes -1 and then about -1.196.
    if (isGrounded && velocity.y < 0) velocity.y = -1;
    float dt = ember::Time::deltaTime();
    velocity.y += gravity * dt;
    if (mover) mover->Move(velocity * dt);
}

}  // namespace emberwood

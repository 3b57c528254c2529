#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/math/Rgba8.h"
#include "platform/physics/CharacterController.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace emberwood {

// Walks the hunter under the joystick, relative to the main camera's view: pushing up walks
// along the camera's forward, sideways along its right. The direction keeps the length of the
// input (it is not re-normalised), so with the camera pitched down pushing up is slower than
// pushing sideways. The hunter turns smoothly toward where it walks, is kept on the ground by a
// simple gravity, and never steps where the box ahead (forwardChecker) finds no ground: at the
// island's edge it stops and can still turn on the spot.
//
// Everything is gated by the character mover's enabled flag: while another part of the game
// has it off (a forced move), the hunter neither walks, turns nor falls.
class PlayerMovement : public ember::Behaviour {
    EMBER_COMPONENT(PlayerMovement)
  public:
    ember::Ref<ember::CharacterController> characterController;
    std::vector<std::string> groundLayer;          // layer names that count as ground
    ember::Ref<ember::GameObject> forwardChecker;  // centre and half extents of the box ahead
    bool moving = false;  // the joystick is deflected and the hunter could walk this frame
    float animSpeed = 0;  // |vertical| + |horizontal| of this frame, 0..2
    ember::Ref<ember::GameObject> groundCheck;  // centre of the grounded sphere, at the feet
    float groundDistance = 0.4f;
    float gravity = -9.81f;
    ember::Rgba8 forwardCheckerGizmoColor{255, 200, 40, 255};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void FixGravity();

    ember::Vec3 fallVelocity() const { return velocity; }
    bool grounded() const { return isGrounded; }

  private:
    bool CanMoveForward() const;
    void Move();
    void Rotation();
    ember::Vec2 JoystickInput() const;  // (horizontal, vertical)
    ember::Vec3 WalkDirection(ember::Vec2 input) const;

    ember::Vec3 velocity{0.0f};  // only y ever changes
    bool isGrounded = false;
    std::uint32_t groundMask = 0;
    int gizmo = 0;  // debug-view drawing of the box ahead
};

}  // namespace emberwood

#pragma once
#include "camera/CameraHelper.h"
#include "platform/camera/CameraBrain.h"
#include "platform/math/Math.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace emberwood {

// Carries the live main view's camera after its target late in each frame: it closes
// followSpeed × frame time of the gap to target + offset (all of it once that factor reaches
// 1), and with onlyHorizontal keeps the camera on its parent's local x axis.
class CameraController : public ember::Behaviour {
    EMBER_COMPONENT(CameraController)
  public:
    ember::Ref<ember::CameraBrain> mainCam;  // the rendering camera; the logic does not use it
    ember::Ref<ember::GameObject> target;
    ember::Ref<ember::GameObject> targetCamera;
    bool followWithcode = true;
    bool onlyHorizontal = false;
    int firstCameraHelperIndex = 0;
    float followSpeed = 5;

    // Carries that view's camera after that view's target, from target + the view's offset,
    // and makes the view live. The index is not used.
    void SetTargetChar(const CameraHelper& _cameraHelper, int _targetCameraHelperIndex);

    void LateUpdate() override;

    ember::Vec3 followOffset() const { return offset; }

  private:
    ember::Vec3 offset{0.0f};
};

}  // namespace emberwood

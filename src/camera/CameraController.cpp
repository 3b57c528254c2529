/*
 * Follows a target with a camera from a distance taken from a view of the camera rig.
 * SetTargetChar adopts a view's target and camera, puts the camera at its distance and hands the
 * view to CameraRigController to go live. LateUpdate then closes part of the remaining gap each
 * frame, relying on the offset stored there.
 */
#include "camera/CameraController.h"

#include "camera/CameraRigController.h"
#include "platform/scene/Clock.h"

namespace emberwood {

EMBER_DEFINE_TYPE(CameraController)
void CameraController::Reflect(ember::Reflector<CameraController>& r) {
    r.Field("mainCam", &CameraController::mainCam)
        .Field("target", &CameraController::target)
        .Field("targetCamera", &CameraController::targetCamera)
        .Field("followWithcode", &CameraController::followWithcode)
        .Field("onlyHorizontal", &CameraController::onlyHorizontal)
        .Field("firstCameraHelperIndex", &CameraController::firstCameraHelperIndex)
        .Field("followSpeed", &CameraController::followSpeed);
}

void CameraController::SetTargetChar(const CameraHelper& _cameraHelper, int /*_targetCameraHelperIndex*/) {
    target = _cameraHelper.target;
    targetCamera = _cameraHelper.cameraObject();
    ember::GameObject* followed = target.Get();
    ember::GameObject* camera = targetCamera.Get();
    // With either object missing, nothing is moved and the previous offset stays.
    if (followed && camera) {
        camera->transform().SetPosition(followed->transform().position() + _cameraHelper.offset);
        offset = camera->transform().position() - followed->transform().position();
    }
    if (CameraRigController::instance)
        CameraRigController::instance->ChangeCameraBetweenCameraHelpers(_cameraHelper);
}

void CameraController::LateUpdate() {
    if (!followWithcode) return;
    ember::GameObject* followed = target.Get();
    ember::GameObject* camera = targetCamera.Get();
    if (!followed || !camera) return;
    // At followSpeed 5, a 0.02 s frame gives 0.1, a tenth of the gap; frames of 0.2 s or longer
    // give 1, so the camera lands on its goal without overshooting.
    float t = ember::math::Clamp01(followSpeed * ember::Time::deltaTime());
    ember::Transform& carried = camera->transform();
    ember::Vec3 current = carried.position();
    carried.SetPosition(current + (followed->transform().position() + offset - current) * t);
    // Must follow the world-space move, which may have changed local y and z as well.
    if (onlyHorizontal) carried.localPosition = ember::Vec3(carried.localPosition.x, 0, 0);
}

}  // namespace emberwood

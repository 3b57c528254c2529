/*
 * Each frame, while look is set and a rig exists, turns the object toward the active main view's
 * camera, even while the spare view is live.
 */
#include "camera/CameraLooker.h"

#include "camera/CameraRigController.h"

namespace emberwood {

EMBER_DEFINE_TYPE(CameraLooker)
void CameraLooker::Reflect(ember::Reflector<CameraLooker>& r) {
    r.Field("look", &CameraLooker::look);
}

void CameraLooker::Update() {
    if (!look || !CameraRigController::instance) return;
    if (ember::GameObject* camera = CameraRigController::instance->activeCameraHelper.cameraObject())
        transform().LookAt(camera->transform().position());
}

}  // namespace emberwood

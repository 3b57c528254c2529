/*
 * Calls StaticType on the view record and the four camera components, which brings in the fields
 * and methods their Reflect functions list.
 */
#include "camera/RegisterCameraRigTypes.h"

#include "camera/CameraController.h"
#include "camera/CameraHelper.h"
#include "camera/CameraLooker.h"
#include "camera/CameraRigController.h"
#include "camera/CameraShaker.h"

namespace emberwood {

void RegisterCameraRigTypes() {
    CameraHelper::StaticType();
    CameraRigController::StaticType();
    CameraController::StaticType();
    CameraShaker::StaticType();
    CameraLooker::StaticType();
}

}  // namespace emberwood

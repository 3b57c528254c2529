/*
 * Reaches a view's virtual camera through its reference on each call, so a view without a camera
 * yields a null object and ignores priority changes, and callers can loop over views unchecked.
 */
#include "camera/CameraHelper.h"

namespace emberwood {

EMBER_DEFINE_TYPE(CameraHelper)
void CameraHelper::Reflect(ember::Reflector<CameraHelper>& r) {
    r.Field("target", &CameraHelper::target)
        .Field("virtualCam", &CameraHelper::virtualCam)
        .Field("offset", &CameraHelper::offset);
}

ember::GameObject* CameraHelper::cameraObject() const {
    ember::VirtualCamera* camera = virtualCam.Get();
    return camera ? &camera->gameObject() : nullptr;
}

void CameraHelper::SetPriority(int priority) const {
    if (ember::VirtualCamera* camera = virtualCam.Get()) camera->SetPriority(priority);
}

}  // namespace emberwood

/*
 * Chooses the live camera by giving one view priority 1 and the others 0. Start measures the
 * offsets and hands the first view to CameraController, which calls back into
 * ChangeCameraBetweenCameraHelpers. Points of interest wait in targetesList, and a single
 * CameraTransition routine shows them through the spare view. activeCameraHelper remembers which
 * main view to return to after each visit.
 */
#include "camera/CameraRigController.h"

#include "camera/CameraController.h"

namespace emberwood {

EMBER_DEFINE_TYPE(CameraRigController)
void CameraRigController::Reflect(ember::Reflector<CameraRigController>& r) {
    r.Field("cameraController", &CameraRigController::cameraController)
        .Field("camsHolder", &CameraRigController::camsHolder)
        .Field("activeCameraHelper", &CameraRigController::activeCameraHelper)
        .Field("commonCameraHelper", &CameraRigController::commonCameraHelper)
        .Field("mainCameraHelpersList", &CameraRigController::mainCameraHelpersList)
        .Field("targetesList", &CameraRigController::targetesList)
        .Field("transitionSeconds", &CameraRigController::transitionSeconds)
        .Method("StartCameraTransitionToCommonCameraHelperRoutine",
                &CameraRigController::StartCameraTransitionToCommonCameraHelperRoutine)
        .Method("ChangeCameraToCommonTarget", &CameraRigController::ChangeCameraToCommonTarget)
        .Method("RemoveCameraFromTarget", &CameraRigController::RemoveCameraFromTarget);
}

void CameraRigController::Start() {
    // Offsets come first because SetTargetChar places the camera at target plus offset; with an
    // offset still at zero the camera would jump onto its target.
    SetUpOffsets();
    CameraController* follower = cameraController.Get();
    if (!follower) return;
    int first = follower->firstCameraHelperIndex;
    // An index outside the list leaves no view chosen at start.
    if (first >= 0 && first < static_cast<int>(mainCameraHelpersList.size()))
        follower->SetTargetChar(mainCameraHelpersList[first], first);
}

void CameraRigController::SetUpOffsets() {
    ember::GameObject* holder = camsHolder.Get();
    for (CameraHelper& view : mainCameraHelpersList) {
        ember::GameObject* camera = view.cameraObject();
        ember::GameObject* target = view.target.Get();
        if (!camera) continue;
        if (holder) camera->transform().SetParent(&holder->transform(), true);
        if (target) view.offset = camera->transform().position() - target->transform().position();
    }
}

void CameraRigController::ChangeCameraBetweenCameraHelpers(const CameraHelper& _targetCameraHelper) {
    // This is a copy, so later changes to the list entry do not reach the active view.
    activeCameraHelper = _targetCameraHelper;
    activeCameraHelper.SetPriority(1);
    // A view that shares the chosen camera must not switch it off again.
    for (const CameraHelper& view : mainCameraHelpersList)
        if (view.virtualCam.Get() != activeCameraHelper.virtualCam.Get()) view.SetPriority(0);
}

void CameraRigController::StartCameraTransitionToCommonCameraHelperRoutine(
    ember::Ref<ember::GameObject> target) {
    targetesList.push_back(target);
    // The running routine will reach the new entry by itself; a second one would fight it over the
    // priorities and the queue's front.
    if (camTransitionInProgress) return;
    camTransitionInProgress = true;
    StartRoutine(CameraTransition());
}

ember::Routine CameraRigController::CameraTransition() {
    // With transitionSeconds 2 and two queued points, the first shows at about 0 s, the main view
    // returns at 2 s, the second shows at 3 s, the main view returns at 5 s and the flag clears at
    // 6 s.
    for (;;) {
        // A point of interest that was destroyed while it waited is passed over.
        while (!targetesList.empty() && !targetesList.front()) targetesList.erase(targetesList.begin());
        if (targetesList.empty()) break;
        ChangeCameraToCommonTarget(targetesList.front());
        co_await ember::WaitRealtime(transitionSeconds);
        RemoveCameraFromTarget(0);
        // The entry stays at the front during its visit and is dropped only now; the check covers
        // a list emptied during the wait.
        if (!targetesList.empty()) targetesList.erase(targetesList.begin());
        // The flag is still set during this second, so a point queued now is picked up by the next
        // pass.
        co_await ember::WaitRealtime(1.0);
    }
    camTransitionInProgress = false;
}

void CameraRigController::ChangeCameraToCommonTarget(ember::Ref<ember::GameObject> target) {
    // The spare camera is placed before its priority rises, so it does not go live at the previous
    // point.
    ember::GameObject* spare = commonCameraHelper.cameraObject();
    if (ember::GameObject* point = target.Get(); point && spare)
        spare->transform().SetPositionAndRotation(point->transform().position(),
                                                  point->transform().rotation());
    commonCameraHelper.SetPriority(1);
    for (const CameraHelper& view : mainCameraHelpersList)
        if (view.virtualCam.Get() != commonCameraHelper.virtualCam.Get()) view.SetPriority(0);
}

void CameraRigController::RemoveCameraFromTarget(float _waitSeconds) {
    StartRoutine(RemoveCameraFromTargetRoutine(_waitSeconds));
}

ember::Routine CameraRigController::RemoveCameraFromTargetRoutine(float _waitSeconds) {
    co_await ember::WaitRealtime(_waitSeconds);
    // Reads the active view after the wait, so a main view chosen during the visit is the one that
    // returns.
    activeCameraHelper.SetPriority(1);
    // If both views share one camera, lowering the spare would switch off the view just made live.
    if (commonCameraHelper.virtualCam.Get() != activeCameraHelper.virtualCam.Get())
        commonCameraHelper.SetPriority(0);
}

void CameraRigController::StartShake(ember::Ref<ember::VirtualCamera> shakerCam, float shakeAmplitude,
                                     float shakeAfterScs) {
    StartRoutine(ShakeRoutine(shakerCam, shakeAmplitude, shakeAfterScs));
}

ember::Routine CameraRigController::ShakeRoutine(ember::Ref<ember::VirtualCamera> shakerCam,
                                                 float shakeAmplitude, float shakeAfterScs) {
    if (shakeAfterScs > 0) co_await ember::Wait(shakeAfterScs);
    // The reference is resolved anew after each wait, since the camera may be destroyed meanwhile.
    if (ember::VirtualCamera* camera = shakerCam.Get()) camera->noiseAmplitudeGain = shakeAmplitude;
    co_await ember::Wait(1.0);
    if (ember::VirtualCamera* camera = shakerCam.Get()) camera->noiseAmplitudeGain = 0;
}

}  // namespace emberwood

#pragma once
#include <vector>

#include "camera/CameraHelper.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

namespace emberwood {

class CameraController;

// The game scene's cameras. It decides which view is live (priority 1, every other main view
// 0): the main views in mainCameraHelpersList (0 normal play, 1 upgrade panel, 2 the promo
// scene's way out), and the spare view that visits points of interest, one after another from
// a queue, each for transitionSeconds of real time with the main view back for a second in
// between. It also runs the construction shake on a camera's noise.
class CameraRigController : public ember::SceneSingleton<CameraRigController> {
    EMBER_COMPONENT(CameraRigController)
  public:
    ember::Ref<CameraController> cameraController;
    ember::Ref<ember::GameObject> camsHolder;
    CameraHelper activeCameraHelper;
    CameraHelper commonCameraHelper;
    std::vector<CameraHelper> mainCameraHelpersList;
    std::vector<ember::Ref<ember::GameObject>> targetesList;
    float transitionSeconds = 2;
    void Start() override;

    // Puts every main view's camera under camsHolder (keeping where it is) and measures its
    // offset to its target.
    void SetUpOffsets();
    // Makes that main view live; every main view with another camera goes to 0. The spare
    // view is left as it is.
    void ChangeCameraBetweenCameraHelpers(const CameraHelper& _targetCameraHelper);
    // Queues a point of interest; the queue is shown by one running transition at a time.
    void StartCameraTransitionToCommonCameraHelperRoutine(ember::Ref<ember::GameObject> target);
    // The spare camera takes the target's place and turn and goes live over every main view.
    void ChangeCameraToCommonTarget(ember::Ref<ember::GameObject> target);
    // After `_waitSeconds` of real time the active main view is live again and the spare is not.
    void RemoveCameraFromTarget(float _waitSeconds);
    // Shakes `shakerCam` with `shakeAmplitude` for one second of game time, after
    // `shakeAfterScs` seconds (at once when 0 or less).
    void StartShake(ember::Ref<ember::VirtualCamera> shakerCam, float shakeAmplitude, float shakeAfterScs);
    ember::Routine ShakeRoutine(ember::Ref<ember::VirtualCamera> shakerCam, float shakeAmplitude,
                                float shakeAfterScs);

    bool IsCamTransitionInProgress() const { return camTransitionInProgress; }

  private:
    ember::Routine CameraTransition();
    ember::Routine RemoveCameraFromTargetRoutine(float _waitSeconds);

    bool camTransitionInProgress = false;
};

}  // namespace emberwood

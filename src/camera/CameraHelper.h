#pragma once
#include "platform/camera/VirtualCamera.h"
#include "platform/math/Math.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace emberwood {

// One view of the camera rig: a virtual camera that keeps its distance to what it frames.
struct CameraHelper {
    EMBER_RECORD(CameraHelper)
  public:
    ember::Ref<ember::GameObject> target;         // what the view follows (the hunter, a building)
    ember::Ref<ember::VirtualCamera> virtualCam;  // the view's camera
    ember::Vec3 offset{0.0f};  // camera minus target, measured by the rig before its first frame

    ember::GameObject* cameraObject() const;  // the camera's object, or null
    void SetPriority(int priority) const;     // skipped when the view has no camera
};

}  // namespace emberwood

#pragma once
#include "platform/camera/CameraPose.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace ember {

// Sits on the main camera's object and places it each frame in the camera phase: it shows the
// live virtual camera (highest priority, ties to the one raised last) with its noise, and when
// the live camera changes it blends there with an ease in and out over the settings'
// cameraBlendSeconds. The first camera it ever shows is a cut.
class CameraBrain : public Behaviour {
    EMBER_COMPONENT(CameraBrain)
  public:
    const CameraPose& pose() const { return pose_; }
    Vec3 forward() const { return pose_.forward(); }
    Vec3 right() const { return pose_.right(); }
    float fieldOfView() const { return pose_.fieldOfView; }

    VirtualCamera* liveCamera() const { return live_.Get(); }
    bool IsLive(const VirtualCamera& camera) const { return live_.Get() == &camera; }
    bool IsBlending() const { return blending_; }
    float blendProgress() const;  // 0..1 of the running blend's time, 1 when none runs

    // One camera phase: `best` is the camera to show (null: hold the last pose).
    void Step(float deltaTime, VirtualCamera* best);

    void OnEnable() override;
    void OnDisable() override;

  private:
    Ref<VirtualCamera> live_;
    Ref<VirtualCamera> from_;  // what a running blend leaves, while it exists
    CameraPose fromPose_;      // its last pose, or where an interrupted blend had got to
    float blendElapsed_ = 0;
    float blendDuration_ = 0;
    bool blending_ = false;
    bool shown_ = false;  // false until the first camera is shown
    CameraPose pose_;
};

}  // namespace ember

#pragma once
#include <cstdint>

#include "platform/camera/CameraPose.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace ember {

// A view the camera brain can show: this object's world pose and a lens. The game moves the
// object itself; the brain shows the enabled virtual camera of highest priority and, on a tie,
// the one raised last (its priority changed or it was enabled most recently). Noise shakes the
// shown pose with Perlin noise while the amplitude gain is above 0.
class VirtualCamera : public Behaviour {
    EMBER_COMPONENT(VirtualCamera)
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    float noiseAmplitudeGain = 0;  // 0: no shake at all
    float noiseFrequencyGain = 1;
    Vec3 noisePositionAmplitude{0.05f, 0.05f, 0.05f};  // metres along the camera's axes, at gain 1
    Vec3 noiseRotationAmplitude{1.0f, 1.0f, 0.5f};     // degrees of pitch, yaw and roll, at gain 1
    float noiseFrequency = 2;                          // shakes per second, at frequency gain 1

    int priority() const { return priority_; }
    // A new value counts as raising this camera for the tie rule; the same value does not.
    void SetPriority(int priority);
    std::uint64_t raisedOrder() const { return raisedOrder_; }

    CameraPose Pose() const;       // the object's world pose and this lens
    CameraPose NoisyPose() const;  // with this frame's shake added
    void AdvanceNoise(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

  private:
    int priority_ = 0;
    std::uint64_t raisedOrder_ = 0;
    double noiseTime_ = 0;
};

}  // namespace ember

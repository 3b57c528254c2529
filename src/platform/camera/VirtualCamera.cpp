/*
 * Builds the pose a brain samples from the object's transform, the lens fields and an optional
 * Perlin shake. CameraSystem advances the noise clock once per camera phase, and NoisyPose only
 * reads it, so repeated calls in a phase agree while the object and its fields stay unchanged.
 * Enabling the camera or changing its priority takes a new raise number, which settles ties.
 */
#include "platform/camera/VirtualCamera.h"

#include "platform/camera/CameraSystem.h"
#include "platform/camera/PerlinNoise.h"
#include "platform/scene/World.h"

namespace ember {

EMBER_DEFINE_TYPE(VirtualCamera)
void VirtualCamera::Reflect(Reflector<VirtualCamera>& r) {
    r.Field("priority", &VirtualCamera::priority_)
        .Field("fieldOfView", &VirtualCamera::fieldOfView)
        .Field("nearClipPlane", &VirtualCamera::nearClipPlane)
        .Field("farClipPlane", &VirtualCamera::farClipPlane)
        .Field("noiseAmplitudeGain", &VirtualCamera::noiseAmplitudeGain)
        .Field("noiseFrequencyGain", &VirtualCamera::noiseFrequencyGain)
        .Field("noisePositionAmplitude", &VirtualCamera::noisePositionAmplitude)
        .Field("noiseRotationAmplitude", &VirtualCamera::noiseRotationAmplitude)
        .Field("noiseFrequency", &VirtualCamera::noiseFrequency)
        .Method("SetPriority", &VirtualCamera::SetPriority);
}

void VirtualCamera::SetPriority(int priority) {
    // Returning early keeps the old raise number, so setting the same priority again cannot win a
    // tie.
    if (priority == priority_) return;
    priority_ = priority;
    raisedOrder_ = gameObject().world().System<CameraSystem>().NextRaise();
}

CameraPose VirtualCamera::Pose() const {
    CameraPose p;
    p.position = transform().position();
    p.rotation = transform().rotation();
    p.fieldOfView = fieldOfView;
    p.nearClipPlane = nearClipPlane;
    p.farClipPlane = farClipPlane;
    return p;
}

CameraPose VirtualCamera::NoisyPose() const {
    CameraPose p = Pose();
    if (noiseAmplitudeGain == 0) return p;
    // Six independent channels per camera, seeded by the camera's slot so runs repeat.
    const std::uint32_t seed = Id().index * 6u;
    const float x = static_cast<float>(noiseTime_ * noiseFrequency);
    // Index 2 uses seeds 12 to 17 and index 3 starts at 18, so no channel is shared between
    // neighbours.
    Vec3 offset(PerlinNoise::Sample(x, seed), PerlinNoise::Sample(x, seed + 1),
                PerlinNoise::Sample(x, seed + 2));
    Vec3 angles(PerlinNoise::Sample(x, seed + 3), PerlinNoise::Sample(x, seed + 4),
                PerlinNoise::Sample(x, seed + 5));
    // Uses the rotation before it is shaken, so the offset follows the camera's steady axes; keep
    // this ahead of the next line.
    p.position += p.rotation * (offset * noisePositionAmplitude * noiseAmplitudeGain);
    p.rotation = p.rotation * math::FromEuler(angles * noiseRotationAmplitude * noiseAmplitudeGain);
    return p;
}

void VirtualCamera::AdvanceNoise(float deltaTime) {
    // The gain scales each step rather than the total, so changing it alters the speed without a
    // jump in the shake.
    noiseTime_ += static_cast<double>(deltaTime) * noiseFrequencyGain;
}

void VirtualCamera::OnEnable() {
    CameraSystem& system = gameObject().world().System<CameraSystem>();
    raisedOrder_ = system.NextRaise();
    system.AddCamera(*this);
}

void VirtualCamera::OnDisable() {
    if (auto* system = gameObject().world().FindSystem<CameraSystem>()) system->RemoveCamera(*this);
}

}  // namespace ember

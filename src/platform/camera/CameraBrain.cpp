/*
 * Turns the camera picked by CameraSystem into the transform of the brain's own object. Step first
 * notices a change of live camera and sets up a blend, then samples the new camera's noisy pose,
 * mixes in the outgoing one and writes the result out. pose_ keeps what was last shown, so a later
 * change can start from it.
 */
#include "platform/camera/CameraBrain.h"

#include <algorithm>

#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/World.h"
#include "platform/sceneio/Settings.h"

namespace ember {

EMBER_DEFINE_TYPE(CameraBrain)
void CameraBrain::Reflect(Reflector<CameraBrain>&) {}

float CameraBrain::blendProgress() const {
    if (!blending_ || blendDuration_ <= 0) return 1;
    return std::min(1.0f, blendElapsed_ / blendDuration_);
}

void CameraBrain::Step(float deltaTime, VirtualCamera* best) {
    if (!best) {
        live_ = nullptr;
        return;  // nothing to show: the main camera stays where it is
    }
    if (best != live_.Get()) {
        if (!shown_) {
            blending_ = false;
        } else {
            // Blend from whatever is on screen now: the old live camera as it keeps moving, or
            // the frozen midpoint of a blend that this change interrupts.
            VirtualCamera* old = live_.Get();
            // A step with no camera clears live_, so the next camera also lands here and blends
            // from the held pose.
            if (blending_ || !old || !old->isActiveAndEnabled()) {
                from_ = nullptr;
                fromPose_ = pose_;
            } else {
                from_ = old;
                fromPose_ = old->NoisyPose();
            }
            blendElapsed_ = 0;
            blendDuration_ = Settings::Active().cameraBlendSeconds;
            blending_ = blendDuration_ > 0;
        }
        live_ = best;
    }

    CameraPose target = best->NoisyPose();
    if (blending_) {
        blendElapsed_ += deltaTime;
        VirtualCamera* from = from_.Get();
        // Once the outgoing camera is disabled or gone, fromPose_ stays at its last value and the
        // blend finishes from there.
        if (from && from->isActiveAndEnabled()) fromPose_ = from->NoisyPose();
        float t = std::min(1.0f, blendElapsed_ / blendDuration_);
        if (t >= 1) {
            blending_ = false;
            from_ = nullptr;
        } else {
            // Smoothstep: 0.5 s into a 2 s blend, t is 0.25 and eased is about 0.156.
            float eased = t * t * (3.0f - 2.0f * t);
            target = CameraPose::Lerp(fromPose_, target, eased);
        }
    }
    pose_ = target;
    shown_ = true;
    transform().SetPositionAndRotation(pose_.position, pose_.rotation);
}

void CameraBrain::OnEnable() {
    gameObject().world().System<CameraSystem>().AddBrain(*this);
}

void CameraBrain::OnDisable() {
    if (auto* system = gameObject().world().FindSystem<CameraSystem>()) system->RemoveBrain(*this);
}

}  // namespace ember

#include "camera/CameraShaker.h"

#include "platform/scene/World.h"

namespace emberwood {

EMBER_DEFINE_TYPE(CameraShaker)
void CameraShaker::Reflect(ember::Reflector<CameraShaker>& r) {
    r.Field("ShakeAmplitude", &CameraShaker::ShakeAmplitude)
        .Field("shakeTime", &CameraShaker::shakeTime)
        .Field("VirtualCamera_1", &CameraShaker::VirtualCamera_1);
}

void CameraShaker::Start() {
    if (VirtualCamera_1) virtualCameraNoise_1 = VirtualCamera_1;
}

void CameraShaker::Update() {
    EndShakeIfDue();
}

ember::Routine CameraShaker::Shake() {
    return ShakeRoutine(ember::Ref<CameraShaker>(this), shakeTime);
}

ember::Routine CameraShaker::ShakeRoutine(ember::Ref<CameraShaker> self, float seconds) {
    if (CameraShaker* shaker = self.Get()) shaker->BeginShake();
    co_await ember::Wait(seconds);
    if (CameraShaker* shaker = self.Get()) shaker->EndShakeIfDue();
}

void CameraShaker::BeginShake() {
    ember::VirtualCamera* camera = virtualCameraNoise_1.Get();
    if (!camera) return;
    camera->noiseAmplitudeGain = ShakeAmplitude;
    // Overlapping shakes end at the earliest reset that is due: a shake that starts while
    // another runs keeps the running one's end.
    if (!shaking) shakeEndsAt = gameObject().world().clock().time + shakeTime;
    shaking = true;
}

void CameraShaker::EndShakeIfDue() {
    if (!shaking || gameObject().world().clock().time < shakeEndsAt) return;
    shaking = false;
    if (ember::VirtualCamera* camera = virtualCameraNoise_1.Get()) camera->noiseAmplitudeGain = 0;
}

}  // namespace emberwood

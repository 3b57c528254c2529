#include "camera/CameraShaker.h"

#include <algorithm>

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
    resetsDue.push_back(gameObject().world().clock().time + shakeTime);
    shaking = true;
}

// Every shake's reset comes due at its own time and zeroes the noise, so overlapping shakes
// end at the earliest one; a reset whose shake's routine was cut off still comes due here.
void CameraShaker::EndShakeIfDue() {
    const double now = gameObject().world().clock().time;
    const auto due = std::remove_if(resetsDue.begin(), resetsDue.end(), [now](double t) { return t <= now; });
    if (due == resetsDue.end()) return;
    resetsDue.erase(due, resetsDue.end());
    if (!shaking) return;
    shaking = false;
    if (ember::VirtualCamera* camera = virtualCameraNoise_1.Get()) camera->noiseAmplitudeGain = 0;
}

}  // namespace emberwood

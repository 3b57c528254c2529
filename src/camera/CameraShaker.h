#pragma once
#include <vector>

#include "platform/camera/VirtualCamera.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace emberwood {

// The hit shake, on the hunter: each hit on a living animal shakes VirtualCamera_1 with
// ShakeAmplitude for shakeTime seconds of game time.
//
// The caller runs the returned routine on its own scheduler, so the routine may be cut off
// (the animal is destroyed mid-shake) or outlive this shaker. The shaker therefore keeps the
// shake's reset time itself and clears the noise in its own update once a reset is due;
// overlapping shakes thus end at the earliest scheduled reset, as each shake's own reset would.
class CameraShaker : public ember::Behaviour {
    EMBER_COMPONENT(CameraShaker)
  public:
    float ShakeAmplitude = 1;
    float shakeTime = 0.2f;
    ember::Ref<ember::VirtualCamera> VirtualCamera_1;

    void Start() override;
    void Update() override;

    // Starts the shake at once; the routine waits shakeTime and then ends it.
    ember::Routine Shake();

    bool IsShaking() const { return shaking; }

  private:
    static ember::Routine ShakeRoutine(ember::Ref<CameraShaker> self, float seconds);
    void BeginShake();
    void EndShakeIfDue();

    ember::Ref<ember::VirtualCamera> virtualCameraNoise_1;
    std::vector<double> resetsDue;  // game time of each running shake's reset
    bool shaking = false;
};

}  // namespace emberwood

#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/WorldSystem.h"

namespace ember {

class CameraBrain;
class VirtualCamera;

// Keeps the enabled virtual cameras and brains; in the camera phase (after LateUpdate) it moves
// every camera's noise on and lets each brain choose, blend and place the main camera.
class CameraSystem : public WorldSystem {
  public:
    explicit CameraSystem(World&) {}

    void AddCamera(VirtualCamera& camera);
    void RemoveCamera(VirtualCamera& camera);
    void AddBrain(CameraBrain& brain);
    void RemoveBrain(CameraBrain& brain);

    // The order in which cameras were raised: later raises win ties.
    std::uint64_t NextRaise() { return ++raises_; }
    // The camera a brain should show now: highest priority, then raised last. Null when none.
    VirtualCamera* Best() const;
    CameraBrain* MainBrain() const { return brains_.empty() ? nullptr : brains_.front(); }
    const std::vector<VirtualCamera*>& Cameras() const { return cameras_; }

    void CameraStep(float deltaTime) override;

  private:
    std::vector<VirtualCamera*> cameras_;
    std::vector<CameraBrain*> brains_;
    std::uint64_t raises_ = 0;
};

}  // namespace ember

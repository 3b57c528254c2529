/*
 * Holds plain pointers to cameras and brains, which add and remove themselves in OnEnable and
 * OnDisable, and runs the camera phase over both lists.
 */
#include "platform/camera/CameraSystem.h"

#include <algorithm>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"

namespace ember {

namespace {
template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

void CameraSystem::AddCamera(VirtualCamera& camera) {
    // A camera listed twice would have its noise advanced twice per step.
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}
void CameraSystem::RemoveCamera(VirtualCamera& camera) {
    Erase(cameras_, &camera);
}
void CameraSystem::AddBrain(CameraBrain& brain) {
    if (std::find(brains_.begin(), brains_.end(), &brain) == brains_.end()) brains_.push_back(&brain);
}
void CameraSystem::RemoveBrain(CameraBrain& brain) {
    Erase(brains_, &brain);
}

VirtualCamera* CameraSystem::Best() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : cameras_) {
        // With priority/order pairs 10/3, 10/5 and 5/9, the second wins: order counts only between
        // equal priorities.
        if (!best || c->priority() > best->priority() ||
            (c->priority() == best->priority() && c->raisedOrder() > best->raisedOrder()))
            best = c;
    }
    return best;
}

void CameraSystem::CameraStep(float deltaTime) {
    // Noise moves on before the brains sample it, including for cameras that are not live.
    for (VirtualCamera* c : cameras_) c->AdvanceNoise(deltaTime);
    VirtualCamera* best = Best();
    for (CameraBrain* b : brains_) b->Step(deltaTime, best);
}

}  // namespace ember

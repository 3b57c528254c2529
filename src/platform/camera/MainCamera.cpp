/*
 * Looks up the current world, its CameraSystem and the first brain in the list on every call,
 * caching nothing; if a link is missing, callers get null or a fixed default.
 */
#include "platform/camera/MainCamera.h"

#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraSystem.h"
#include "platform/scene/World.h"

namespace ember {

CameraBrain* MainCamera::Brain() {
    World* world = World::CurrentOrNull();
    CameraSystem* system = world ? world->FindSystem<CameraSystem>() : nullptr;
    return system ? system->MainBrain() : nullptr;
}

Transform* MainCamera::transform() {
    CameraBrain* brain = Brain();
    return brain ? &brain->transform() : nullptr;
}

Vec3 MainCamera::position() {
    Transform* t = transform();
    return t ? t->position() : Vec3(0.0f);
}

Quat MainCamera::rotation() {
    Transform* t = transform();
    return t ? t->rotation() : Quat(1, 0, 0, 0);
}

Vec3 MainCamera::forward() {
    return rotation() * Vec3(0, 0, 1);
}
Vec3 MainCamera::right() {
    return rotation() * Vec3(1, 0, 0);
}

// Comes from the brain's pose, since the transform holds no lens; 60 matches the CameraPose
// default.
float MainCamera::fieldOfView() {
    CameraBrain* brain = Brain();
    return brain ? brain->fieldOfView() : 60.0f;
}

}  // namespace ember

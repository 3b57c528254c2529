/*
 * Calls StaticType on both camera components so scene data can name them.
 */
#include "platform/camera/RegisterCameraTypes.h"

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"

namespace ember {

void RegisterCameraTypes() {
    VirtualCamera::StaticType();
    CameraBrain::StaticType();
}

}  // namespace ember

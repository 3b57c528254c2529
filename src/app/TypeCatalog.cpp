#include "app/TypeCatalog.h"

#include "app/demo/DemoLamp.h"
#include "app/demo/DemoMetronome.h"
#include "platform/anim/RegisterAnimTypes.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/camera/RegisterCameraTypes.h"
#include "platform/nav/RegisterNavTypes.h"
#include "platform/render/RegisterRenderTypes.h"
#include "platform/ui/RegisterUiTypes.h"

namespace ember {

void RegisterAllTypes() {
    DemoLamp::StaticType();
    DemoMetronome::StaticType();
    RegisterAudioTypes();
    RegisterNavTypes();
    RegisterRenderTypes();
    RegisterAnimTypes();
    RegisterCameraTypes();
    RegisterUiTypes();
}

}  // namespace ember

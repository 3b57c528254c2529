#include "app/TypeCatalog.h"

#include "app/demo/DemoLamp.h"
#include "app/demo/DemoMetronome.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/nav/RegisterNavTypes.h"
#include "platform/render/RegisterRenderTypes.h"

namespace ember {

void RegisterAllTypes() {
    DemoLamp::StaticType();
    DemoMetronome::StaticType();
    RegisterAudioTypes();
    RegisterNavTypes();
    RegisterRenderTypes();
}

}  // namespace ember

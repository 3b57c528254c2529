#include "app/TypeCatalog.h"

#include "app/demo/DemoLamp.h"
#include "app/demo/DemoMetronome.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/nav/RegisterNavTypes.h"

namespace ember {

void RegisterAllTypes() {
    DemoLamp::StaticType();
    DemoMetronome::StaticType();
    RegisterAudioTypes();
    RegisterNavTypes();
}

}  // namespace ember

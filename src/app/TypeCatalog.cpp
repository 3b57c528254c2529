#include "app/TypeCatalog.h"

#include "app/demo/DemoLamp.h"
#include "app/demo/DemoMetronome.h"
#include "analytics/RegisterAnalyticsTypes.h"
#include "core/RegisterCoreTypes.h"
#include "feedback/RegisterFeedbackTypes.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/nav/RegisterNavTypes.h"
#include "platform/render/RegisterRenderTypes.h"
#include "player/RegisterPlayerTypes.h"

namespace ember {

void RegisterAllTypes() {
    DemoLamp::StaticType();
    DemoMetronome::StaticType();
    RegisterAudioTypes();
    RegisterNavTypes();
    RegisterRenderTypes();
    emberwood::RegisterCoreTypes();
    emberwood::RegisterPlayerTypes();
    emberwood::RegisterFeedbackTypes();
    emberwood::RegisterAnalyticsTypes();
}

}  // namespace ember

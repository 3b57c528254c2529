/*
 * Gathers the registration of reflected types into one plain sequence of calls: two demo types
 * first, then the platform groups, then the groups in the emberwood namespace. It has to run
 * before a scene file that names these types is loaded.
 */
#include "app/TypeCatalog.h"

#include "analytics/RegisterAnalyticsTypes.h"
#include "animals/RegisterAnimalsTypes.h"
#include "app/demo/DemoLamp.h"
#include "app/demo/DemoMetronome.h"
#include "building/RegisterBuildingTypes.h"
#include "camera/RegisterCameraRigTypes.h"
#include "carrying/RegisterCarryingTypes.h"
#include "core/RegisterCoreTypes.h"
#include "feedback/RegisterFeedbackTypes.h"
#include "helpers/RegisterHelpersTypes.h"
#include "kitchen/RegisterKitchenTypes.h"
#include "platform/anim/RegisterAnimTypes.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/camera/RegisterCameraTypes.h"
#include "platform/nav/RegisterNavTypes.h"
#include "platform/path/RegisterPathTypes.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/render/RegisterRenderTypes.h"
#include "platform/ui/RegisterUiTypes.h"
#include "player/RegisterPlayerTypes.h"
#include "tutorial/RegisterTutorialTypes.h"

namespace ember {

void RegisterAllTypes() {
    // The demo types have no group function, so each is registered directly through its
    // StaticType(), and the result is not needed.
    DemoLamp::StaticType();
    DemoMetronome::StaticType();
    RegisterAudioTypes();
    RegisterNavTypes();
    RegisterPathTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterAnimTypes();
    RegisterCameraTypes();
    RegisterUiTypes();
    // A new group of types needs its own call in this list, because this function registers only
    // what it names.
    emberwood::RegisterCoreTypes();
    emberwood::RegisterCarryingTypes();
    emberwood::RegisterPlayerTypes();
    emberwood::RegisterKitchenTypes();
    emberwood::RegisterAnimalsTypes();
    emberwood::RegisterCameraRigTypes();
    emberwood::RegisterBuildingTypes();
    emberwood::RegisterHelpersTypes();
    emberwood::RegisterFeedbackTypes();
    emberwood::RegisterAnalyticsTypes();
    emberwood::RegisterTutorialTypes();
}

}  // namespace ember

#include "app/TypeCatalog.h"

#include "app/demo/DemoLamp.h"
#include "app/demo/DemoMetronome.h"

namespace ember {

void RegisterAllTypes() {
    DemoLamp::StaticType();
    DemoMetronome::StaticType();
}

}  // namespace ember

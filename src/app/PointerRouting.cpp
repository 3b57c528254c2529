#include "app/PointerRouting.h"

namespace ember {

void RoutePointerEvent(World&, const InputEvent&, int, int) {}
void RouteKeyboardAxes(World&) {}

}  // namespace ember

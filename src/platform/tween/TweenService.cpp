#include "platform/tween/TweenService.h"

namespace ember {

void TweenService::Advance(float, float) { (void)world_; }
void TweenService::KillAll() {}

}  // namespace ember

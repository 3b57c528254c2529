/*
 * Running Animator::StaticType() is what registers Animator; its result is not needed.
 */
#include "platform/anim/RegisterAnimTypes.h"

#include "platform/anim/Animator.h"

namespace ember {

void RegisterAnimTypes() {
    Animator::StaticType();
}

}  // namespace ember

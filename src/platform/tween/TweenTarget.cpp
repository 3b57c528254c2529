/*
 * Keys a transform by its game object's id, or by an empty id when the pointer is null.
 */
#include "platform/tween/TweenTarget.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace ember {

TweenTarget::TweenTarget(const Transform* transform)
    : id(transform ? transform->gameObject().Id() : ObjectId{}) {}

TweenTarget::TweenTarget(const Transform& transform) : id(transform.gameObject().Id()) {}

}  // namespace ember

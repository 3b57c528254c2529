#pragma once
#include <cstddef>

#include "platform/scene/Object.h"
#include "platform/scene/ObjectId.h"
#include "platform/scene/Ref.h"

namespace ember {

class Transform;

// The key a tween is filed under: a game object or a component. Kill and IsTweening find tweens
// by it, and a tween ends silently once its key no longer names a live object. A transform is
// taken as its game object. The key is exactly what it is built from: a colour tween on an
// image component and a scale tween on that image's game object are under two keys.
struct TweenTarget {
    ObjectId id;

    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}
    TweenTarget(ObjectId objectId) : id(objectId) {}
    TweenTarget(const Object* object) : id(object ? object->Id() : ObjectId{}) {}
    TweenTarget(const Object& object) : id(object.Id()) {}
    TweenTarget(const Transform* transform);
    TweenTarget(const Transform& transform);
    template <class T>
    TweenTarget(const Ref<T>& ref) : id(ref.Id()) {}

    bool IsNone() const { return id.IsNone(); }
};

}  // namespace ember

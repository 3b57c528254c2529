#pragma once
#include <type_traits>

#include "platform/scene/ObjectId.h"

namespace ember {

class Object;
Object* FindLiveObject(ObjectId id);  // in the current world; null when gone

// A handle to a game object or component that reads as null from the moment its target is
// destroyed. Game code keeps these, never raw pointers, across frames.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? IdOf(target) : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : id_(other.Id()) {}

    static Ref FromId(ObjectId id) {
        Ref r;
        r.id_ = id;
        return r;
    }

    T* Get() const {
        if (id_.IsNone()) return nullptr;
        return static_cast<T*>(FindLiveObject(id_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

  private:
    static ObjectId IdOf(const T* target);
    ObjectId id_;
};

}  // namespace ember

#include "platform/scene/Object.h"

template <class T>
ember::ObjectId ember::Ref<T>::IdOf(const T* target) {
    return static_cast<const Object*>(target)->Id();
}

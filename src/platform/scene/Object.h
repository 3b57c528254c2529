#pragma once
#include <cstdint>

#include "platform/scene/ObjectId.h"

namespace ember {

class World;

// Base of everything a Ref can point at: game objects and their components.
class Object {
  public:
    virtual ~Object();
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }

  private:
    friend class ObjectTable;
    friend class TweenService;
    ObjectId id_;
    // The newest of the tweens running on it (a slot of the world's tween service), so that
    // asking whether it is tweening, or ending its tweens, needs no lookup.
    std::uint32_t tweenHead_ = 0xffffffffu;
};

}  // namespace ember

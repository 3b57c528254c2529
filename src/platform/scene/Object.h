#pragma once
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
    ObjectId id_;
};

}  // namespace ember

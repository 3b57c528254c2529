#pragma once
#include <memory>
#include <string>

#include "platform/scene/Object.h"

namespace ember {

class GameObject;
class Transform;
struct TypeInfo;

// Anything attached to a game object. Concrete types declare EMBER_COMPONENT(Name) so the
// type registry can create, copy and name them.
class Component : public Object {
  public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    bool IsDestroyed() const { return destroyed_; }
    bool IsBehaviour() const { return behaviour_; }  // known once it is attached

    virtual const TypeInfo& Type() const = 0;
    const std::string& TypeName() const;

  private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool destroyed_ = false;
    bool behaviour_ = false;  // a Behaviour: lets the world's scene walk skip the cast
};

}  // namespace ember

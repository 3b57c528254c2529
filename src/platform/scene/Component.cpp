/*
 * Answers a component's transform from its owner and its name from its type info.
 */
#include "platform/scene/Component.h"

#include "platform/reflect/TypeInfo.h"
#include "platform/scene/GameObject.h"

namespace ember {

Component::~Component() = default;

// owner_ starts null, so the component must be attached first.
Transform& Component::transform() const {
    return owner_->transform();
}

const std::string& Component::TypeName() const {
    return Type().name;
}

}  // namespace ember

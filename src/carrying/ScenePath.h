#pragma once
#include <string>

#include "platform/scene/GameObject.h"

namespace emberwood {

// "Root/Parent/Object": where an object sits in the scene, for error messages.
inline std::string ScenePath(const ember::GameObject& object) {
    std::string path = object.name;
    for (const ember::Transform* p = object.transform().parent(); p; p = p->parent())
        path = p->gameObject().name + "/" + path;
    return path;
}

}  // namespace emberwood

#pragma once
// Finds the ground shape of a collider for the navigation mesh. Box colliders are read through
// their reflected fields ("center", "size", "isTrigger"), so the mesh needs nothing from the
// physics code beyond the names scene data already uses.
#include <optional>
#include <string>

#include "platform/nav/NavGeometry.h"

namespace ember {

class Component;

class NavColliderReader {
  public:
    // Component types read as boxes; "BoxCollider" from the start.
    static void AddBoxType(const std::string& typeName);
    static bool IsBox(const Component& component);
    // The collider's box in world space (the object's transform applied), or nothing for a
    // trigger or a collider whose fields cannot be read.
    static std::optional<NavGeometry> Read(const Component& component, int id);
};

}  // namespace ember

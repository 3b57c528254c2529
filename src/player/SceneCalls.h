#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace emberwood {

// How the hunter reaches the stations, helpers and tutorial that are built above it: by the
// type's name and the method's or field's name, through the engine's reflection. A type that
// is not registered, or that the object does not carry, is simply not there: nothing happens
// and nothing is logged.
class SceneCalls {
  public:
    // The first component of `object` of the type named `typeName` (or derived from it).
    static ember::Component* Find(const ember::GameObject& object, const std::string& typeName);
    // Calls `method` on that component; false when the object has none.
    static bool Call(const ember::GameObject& object, const std::string& typeName, const std::string& method,
                     const ember::MethodArg& arg = {});
    // The same for a type looked up once with Type (null: not registered), for callers that call
    // often: the look-up by name is a search of the registry.
    static const ember::TypeInfo* Type(const std::string& typeName);
    static bool Call(const ember::GameObject& object, const ember::TypeInfo* type, const std::string& method,
                     const ember::MethodArg& arg = {});
    // Every component of the type in the world, in scene order; inactive objects too when asked.
    static std::vector<ember::Component*> All(const std::string& typeName, bool includeInactive);
    // The first live (active, enabled) component of the type in the world.
    static ember::Component* First(const std::string& typeName);
    // A plain field (number, bool, string) read by name; null when the type has no such field.
    static nlohmann::json ReadField(const ember::Component& component, const std::string& field);
    // Writes a plain field by name; false when the type has no such field.
    static bool WriteField(ember::Component& component, const std::string& field,
                           const nlohmann::json& value);
};

}  // namespace emberwood

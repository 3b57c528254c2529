#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/ObjectId.h"

namespace ember {

class Component;
class GameObject;
using Json = nlohmann::json;

// Where a value being loaded sits, for error messages, and how references are resolved.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    // Resolves an object reference ("#id" or "Path/To/Object") in the current file's scope.
    // Returns the none id and sets an error when it does not resolve. During validation a
    // resolvable reference may return any non-none placeholder.
    virtual ObjectId ResolveObject(const Json& value) = 0;
    // The component of `type` on that object; a none id (and an error) when there is none.
    virtual ObjectId ResolveComponent(const Json& value, const struct TypeInfo& type) = 0;
    // A prefab template by name (data/prefabs/NAME.json).
    virtual ObjectId ResolvePrefab(const std::string& name) = 0;
    virtual bool Validating() const = 0;

    void Fail(std::string message) {
        if (error.empty()) error = std::move(message);
    }
    bool Failed() const { return !error.empty(); }
    std::string error;
};

// Rewrites references when a template tree is cloned.
struct RefRemap {
    std::unordered_map<std::uint64_t, ObjectId> map;
    ObjectId operator()(ObjectId id) const {
        auto it = map.find(id.Key());
        return it == map.end() ? id : it->second;
    }
};

// Arguments an event binding or animation event can carry to a method.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string, ObjectId>;

struct FieldInfo {
    std::string name;
    std::string kind;
    std::function<void(void* object, const Json& value, LoadContext& ctx)> load;
    std::function<void(void* target, const void* source)> copy;
    std::function<void(void* object, const RefRemap& remap)> remap;
    std::function<Json(const void* object)> dump;
};

struct MethodInfo {
    std::string name;
    std::string argKind;  // "", "bool", "int", "float", "string", "object"
    std::function<void(void* object, const MethodArg& arg)> invoke;
};

// The reflected description of one component or record type.
struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    std::function<std::unique_ptr<Component>()> create;  // components only
    std::function<bool(const Component&)> isInstance;
    const std::type_info* cppType = nullptr;  // components only
    std::uint8_t framePhases = 0;             // behaviours: the per-frame handlers overridden
    std::uint8_t triggerHandlers = 0;         // behaviours: the trigger handlers overridden
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(const std::string& field) const;
    const MethodInfo* FindMethod(const std::string& method) const;
    bool IsA(const TypeInfo& other) const;
    // Every field, base type first.
    void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
};

}  // namespace ember

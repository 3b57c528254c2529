/*
 * Turns a collider component into a box for the navigation mesh through reflection. The type is
 * checked against a list of names that can be added to, triggers are passed over, and the box
 * fields are then read by name as JSON. An unreadable centre or size yields no geometry.
 */
#include "platform/nav/NavColliderReader.h"

#include <algorithm>
#include <vector>

#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace ember {

namespace {

std::vector<std::string>& BoxTypes() {
    static std::vector<std::string> types{"BoxCollider"};
    return types;
}

// Searches from the component's own type towards its bases, so the most derived declaration of a
// name wins.
const FieldInfo* FindFieldInHierarchy(const TypeInfo& type, const std::string& name) {
    for (const TypeInfo* t = &type; t; t = t->base)
        if (const FieldInfo* f = t->FindField(name)) return f;
    return nullptr;
}

std::optional<Vec3> ReadVec3(const Component& c, const char* name) {
    const FieldInfo* field = FindFieldInHierarchy(c.Type(), name);
    if (!field || field->kind != "Vec3" || !field->dump) return std::nullopt;
    const Json value = field->dump(&c);
    if (!value.is_array() || value.size() != 3) return std::nullopt;
    return Vec3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
}

bool ReadBool(const Component& c, const char* name) {
    const FieldInfo* field = FindFieldInHierarchy(c.Type(), name);
    // A missing or non-bool field reads as false, so a collider without isTrigger still counts as
    // solid.
    if (!field || field->kind != "bool" || !field->dump) return false;
    const Json value = field->dump(&c);
    return value.is_boolean() && value.get<bool>();
}

}  // namespace

void NavColliderReader::AddBoxType(const std::string& typeName) {
    auto& types = BoxTypes();
    if (std::find(types.begin(), types.end(), typeName) == types.end()) types.push_back(typeName);
}

bool NavColliderReader::IsBox(const Component& component) {
    const auto& types = BoxTypes();
    // Walking the bases lets a type derived from a listed one count as a box without being added
    // itself.
    for (const TypeInfo* t = &component.Type(); t; t = t->base)
        if (std::find(types.begin(), types.end(), t->name) != types.end()) return true;
    return false;
}

std::optional<NavGeometry> NavColliderReader::Read(const Component& component, int id) {
    if (!IsBox(component) || ReadBool(component, "isTrigger")) return std::nullopt;
    const std::optional<Vec3> center = ReadVec3(component, "center");
    const std::optional<Vec3> size = ReadVec3(component, "size");
    if (!center || !size) return std::nullopt;
    return NavGeometry::Box(id, *center, *size, component.gameObject().transform().LocalToWorld());
}

}  // namespace ember

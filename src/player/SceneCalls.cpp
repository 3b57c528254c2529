/*
 * Finds components, calls their methods and reads or writes their fields by name through the type
 * registry, so callers need no header of the target type. Names are first resolved to a TypeInfo;
 * a failed look-up comes back as null, false or an empty list. Searches of the whole world walk
 * the object tree from its roots, and field access climbs the chain of base types.
 */
#include "player/SceneCalls.h"

#include "platform/reflect/EventList.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/World.h"

namespace emberwood {

using ember::Component;
using ember::GameObject;

namespace {

// Writing a plain value resolves no references; any attempt is a failed write.
class PlainValueContext : public ember::LoadContext {
  public:
    ember::ObjectId ResolveObject(const ember::Json&) override {
        Fail("a reference");
        return {};
    }
    ember::ObjectId ResolveComponent(const ember::Json&, const ember::TypeInfo&) override {
        Fail("a reference");
        return {};
    }
    ember::ObjectId ResolvePrefab(const std::string&) override {
        Fail("a template");
        return {};
    }
    bool Validating() const override { return false; }
};

// Starts at the component's own type and climbs to its bases, so a field in a derived type hides
// one of the same name in a base.
const ember::FieldInfo* FindFieldInChain(const ember::TypeInfo& type, const std::string& field) {
    for (const ember::TypeInfo* t = &type; t; t = t->base)
        if (const ember::FieldInfo* f = t->FindField(field)) return f;
    return nullptr;
}

// Depth first: an object's own components come before those of its children, which gives All its
// scene order.
void Collect(const GameObject& object, const ember::TypeInfo& type, bool includeInactive,
             std::vector<Component*>& out) {
    // Returning here skips the whole subtree, as nothing below an inactive object is active in the
    // hierarchy.
    if (!includeInactive && !object.activeInHierarchy()) return;
    for (const auto& c : object.Components())
        if (c->Type().IsA(type)) out.push_back(c.get());
    for (GameObject* child : object.transform().Children()) Collect(*child, type, includeInactive, out);
}

}  // namespace

Component* SceneCalls::Find(const GameObject& object, const std::string& typeName) {
    const ember::TypeInfo* type = Type(typeName);
    return type ? object.GetComponent(*type) : nullptr;
}

bool SceneCalls::Call(const GameObject& object, const std::string& typeName, const std::string& method,
                      const ember::MethodArg& arg) {
    return Call(object, Type(typeName), method, arg);
}

const ember::TypeInfo* SceneCalls::Type(const std::string& typeName) {
    return ember::TypeRegistry::Instance().Find(typeName);
}

bool SceneCalls::Call(const GameObject& object, const ember::TypeInfo* type, const std::string& method,
                      const ember::MethodArg& arg) {
    Component* component = type ? object.GetComponent(*type) : nullptr;
    if (!component) return false;
    return ember::CallMethod(*component, method, arg);
}

std::vector<Component*> SceneCalls::All(const std::string& typeName, bool includeInactive) {
    std::vector<Component*> out;
    const ember::TypeInfo* type = ember::TypeRegistry::Instance().Find(typeName);
    ember::World* world = ember::World::CurrentOrNull();
    if (!type || !world) return out;
    for (GameObject* root : world->Roots())
        if (!root->IsDestroyed()) Collect(*root, *type, includeInactive, out);
    return out;
}

Component* SceneCalls::First(const std::string& typeName) {
    for (Component* c : All(typeName, false)) {
        auto* b = dynamic_cast<ember::Behaviour*>(c);
        // Components that are not Behaviours have no enabled flag to test here, so being on an
        // active object is enough.
        if (!b || b->enabled()) return c;
    }
    return nullptr;
}

// An unknown field and a field that dumps as null look the same to the caller.
nlohmann::json SceneCalls::ReadField(const Component& component, const std::string& field) {
    const ember::FieldInfo* f = FindFieldInChain(component.Type(), field);
    return f ? f->dump(&component) : nlohmann::json();
}

bool SceneCalls::WriteField(Component& component, const std::string& field, const nlohmann::json& value) {
    const ember::FieldInfo* f = FindFieldInChain(component.Type(), field);
    if (!f) return false;
    PlainValueContext context;
    // Failure is reported through the context, so the result is also false when the field exists
    // but the load was refused, for instance because it holds a reference.
    f->load(&component, value, context);
    return !context.Failed();
}

}  // namespace emberwood

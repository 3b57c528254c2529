/*
 * Runs an event list: the bindings first, in order, each resolved by name to a component and a
 * method at the moment of the call, then the listeners added by code. A binding that cannot be
 * resolved is skipped and the rest still run.
 */
#include "platform/reflect/EventList.h"

#include "platform/log/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace ember {

bool CallMethod(Component& component, const std::string& method, const MethodArg& arg) {
    const MethodInfo* m = component.Type().FindMethod(method);
    if (!m) {
        Log::Warning("no method " + method + " on " + component.TypeName());
        return false;
    }
    m->invoke(&component, arg);
    return true;
}

void EventList::Invoke() const {
    // Copies: a callback may change the list it was called from.
    auto bindings = this->bindings;
    for (const EventBinding& b : bindings) {
        GameObject* target = b.target.Get();
        if (!target) continue;
        const TypeInfo* type = TypeRegistry::Instance().Find(b.component);
        Component* c = type ? target->GetComponent(*type) : nullptr;
        if (!c) {
            Log::Warning("event target " + target->name + " has no " + b.component);
            continue;
        }
        CallMethod(*c, b.method, b.arg);
    }
    // Copied after the bindings have run, so a listener they add is called in this same pass.
    auto listeners = listeners_;
    for (auto& l : listeners) l();
}

}  // namespace ember

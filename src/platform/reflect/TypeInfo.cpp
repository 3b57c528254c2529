/*
 * Answers lookups on a TypeInfo by following its base pointers, so inherited entries are found
 * without being copied into the derived type.
 */
#include "platform/reflect/TypeInfo.h"

namespace ember {

const FieldInfo* TypeInfo::FindField(const std::string& field) const {
    // The search starts at the most derived type, so its field hides a base field of the same
    // name.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& method) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Types are compared by address, and a type counts as its own kind.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
    if (base) base->ForEachField(fn);
    for (const FieldInfo& f : fields) fn(f);
}

}  // namespace ember

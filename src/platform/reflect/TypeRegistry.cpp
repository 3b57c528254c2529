/*
 * Holds the one registry of the process and answers lookups by name, with null for a name that has
 * not been defined.
 */
#include "platform/reflect/TypeRegistry.h"

namespace ember {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (auto& [name, info] : types_) out.push_back(name);
    return out;
}

}  // namespace ember

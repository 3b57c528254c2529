/*
 * Creates and owns the TypeInfo of each reflected type. The StaticType function generated by
 * EMBER_DEFINE_TYPE calls Define on its first use; Define fills in the component and behaviour
 * data, runs T::Reflect to add fields and methods, and then files the result under its name. Find
 * therefore knows a type only after Define has run for it.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/reflect/Reflector.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Behaviour.h"

namespace ember {

// Every reflected type by name: what the scene loader creates components from.
class TypeRegistry {
  public:
    static TypeRegistry& Instance();

    template <class T>
    const TypeInfo& Define(const char* name) {
        auto info = std::make_unique<TypeInfo>();
        // The TypeInfo lives on the heap, so this reference stays valid when the unique_ptr is
        // moved into the map.
        TypeInfo& ref = *info;
        ref.name = name;
        if constexpr (std::is_base_of_v<Component, T>) {
            ref.isComponent = true;
            // The cast also accepts objects of classes derived from T.
            ref.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
            ref.cppType = &typeid(T);
            // An abstract component cannot be constructed, so its create stays empty and must be
            // tested before use.
            if constexpr (!std::is_abstract_v<T>)
                ref.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            ref.framePhases = FramePhasesOverriddenBy<T>();
            ref.triggerHandlers = TriggerHandlersOverriddenBy<T>();
        }
        Reflector<T> reflector(ref);
        T::Reflect(reflector);
        // Names must be unique: a second definition under the same name destroys the first
        // TypeInfo, to which references may still be held.
        types_[ref.name] = std::move(info);
        return ref;
    }
    const TypeInfo* Find(const std::string& name) const;
    std::vector<std::string> Names() const;

  private:
    std::map<std::string, std::unique_ptr<TypeInfo>> types_;
};

}  // namespace ember

// In a component class: the reflection hooks. Define them in the .cpp with EMBER_DEFINE_TYPE.
#define EMBER_COMPONENT(T)                           \
  public:                                            \
    static const ::ember::TypeInfo& StaticType();    \
    const ::ember::TypeInfo& Type() const override { \
        return StaticType();                         \
    }                                                \
    static void Reflect(::ember::Reflector<T>& r);

// In a plain record of tuning values.
#define EMBER_RECORD(T)                           \
  public:                                         \
    static const ::ember::TypeInfo& StaticType(); \
    static void Reflect(::ember::Reflector<T>& r);

// The function-local static runs Define once per type, and #T registers the type under the name
// exactly as written in the macro.
#define EMBER_DEFINE_TYPE(T)                                                                    \
    const ::ember::TypeInfo& T::StaticType() {                                                  \
        static const ::ember::TypeInfo& info = ::ember::TypeRegistry::Instance().Define<T>(#T); \
        return info;                                                                            \
    }

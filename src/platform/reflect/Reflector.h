#pragma once
#include <string>
#include <type_traits>

#include "platform/reflect/FieldTraits.h"
#include "platform/reflect/TypeInfo.h"

namespace ember {

// Collects the fields and bindable methods of one type, declared once in its Reflect function.
template <class T>
class Reflector {
  public:
    explicit Reflector(TypeInfo& info) : info_(info) {}

    template <class M>
    Reflector& Field(const char* name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.kind = FieldTraits<M>::Kind();
        f.load = [member](void* o, const Json& v, LoadContext& ctx) {
            FieldTraits<M>::Load(static_cast<T*>(o)->*member, v, ctx);
        };
        f.copy = [member](void* dst, const void* src) {
            static_cast<T*>(dst)->*member = static_cast<const T*>(src)->*member;
        };
        if constexpr (FieldTraits<M>::HasRefs()) {
            f.remap = [member](void* o, const RefRemap& r) {
                FieldTraits<M>::Remap(static_cast<T*>(o)->*member, r);
            };
        }
        f.dump = [member](const void* o) { return FieldTraits<M>::Dump(static_cast<const T*>(o)->*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Inherits the reflected fields and methods of a base class.
    template <class B>
    Reflector& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.base = &B::StaticType();
        return *this;
    }

    Reflector& Method(const char* name, void (T::*fn)()) {
        info_.methods.push_back({name, "", [fn](void* o, const MethodArg&) { (static_cast<T*>(o)->*fn)(); }});
        return *this;
    }
    template <class A>
    Reflector& Method(const char* name, void (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        MethodInfo m;
        m.name = name;
        if constexpr (std::is_same_v<Arg, bool>)
            m.argKind = "bool";
        else if constexpr (std::is_same_v<Arg, int>)
            m.argKind = "int";
        else if constexpr (std::is_same_v<Arg, float>)
            m.argKind = "float";
        else if constexpr (std::is_same_v<Arg, std::string>)
            m.argKind = "string";
        else if constexpr (std::is_same_v<Arg, Ref<GameObject>>)
            m.argKind = "object";
        else
            static_assert(sizeof(Arg) == 0, "method argument not supported");
        m.invoke = [fn](void* o, const MethodArg& arg) {
            T* self = static_cast<T*>(o);
            if constexpr (std::is_same_v<Arg, Ref<GameObject>>) {
                const ObjectId* id = std::get_if<ObjectId>(&arg);
                (self->*fn)(Ref<GameObject>::FromId(id ? *id : ObjectId{}));
            } else {
                const Arg* value = std::get_if<Arg>(&arg);
                (self->*fn)(value ? *value : Arg{});
            }
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

  private:
    TypeInfo& info_;
};

}  // namespace ember

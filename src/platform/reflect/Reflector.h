/*
 * Turns member pointers of a type into the type-erased functions kept in its TypeInfo. Each Field
 * overload wraps its member in an accessor lambda and passes it to AddField, which builds load,
 * copy, dump and, where needed, remap around it; the Method overloads build invoke the same way.
 * Calls append to the one TypeInfo given to the constructor, so declaration order is the order the
 * entries are stored in. The stored functions cast void* straight back to T*, so their callers
 * must pass the address of a T.
 */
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
        // The parentheses together with decltype(auto) make this return a reference, so loading
        // writes into the object and not into a copy. The auto* parameter lets one accessor serve
        // both T* and const T*.
        return AddField(name, [member](auto* o) -> decltype(auto) { return (o->*member); });
    }

    // A field inside a record the object holds (a settings record handed whole to a backend),
    // under a flat scene name of its own: Field("radius", &Agent::params, &Params::radius).
    template <class C, class R, class P, class... Rest>
    Reflector& Field(const char* name, R C::*record, P member, Rest... rest) {
        // A member pointer has the class that declares the member, so C may be a base of T and
        // need not be T itself.
        static_assert(std::is_base_of_v<C, T>);
        return AddField(name, [record, member, rest...](auto* o) -> decltype(auto) {
            return Follow(o->*record, member, rest...);
        });
    }

    // Inherits the reflected fields and methods of a base class.
    template <class B>
    Reflector& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // StaticType defines the base on first use. There is one base pointer, so a second Base
        // call replaces the first.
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
        // Arguments are not converted: an int bound to a float method makes get_if return null,
        // and the method is called with 0.0f.
        m.invoke = [fn](void* o, const MethodArg& arg) {
            T* self = static_cast<T*>(o);
            if constexpr (std::is_same_v<Arg, Ref<GameObject>>) {
                // Objects travel as an ObjectId and become a Ref only here; any other alternative
                // gives a Ref made from a default id.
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
    template <class O, class P, class... Rest>
    static decltype(auto) Follow(O& record, P member, Rest... rest) {
        // Each call consumes one member pointer: with &A::b, &B::c the first step enters b and the
        // second returns a reference to c.
        if constexpr (sizeof...(Rest) == 0)
            return (record.*member);
        else
            return Follow(record.*member, rest...);
    }

    // `at` gives the field of an object, const or not.
    template <class At>
    Reflector& AddField(const char* name, At at) {
        using M = std::remove_cvref_t<decltype(at(static_cast<T*>(nullptr)))>;
        FieldInfo f;
        f.name = name;
        f.kind = FieldTraits<M>::Kind();
        f.load = [at](void* o, const Json& v, LoadContext& ctx) {
            FieldTraits<M>::Load(at(static_cast<T*>(o)), v, ctx);
        };
        f.copy = [at](void* dst, const void* src) {
            at(static_cast<T*>(dst)) = at(static_cast<const T*>(src));
        };
        // For fields without references remap stays empty, and calling an empty std::function
        // throws, so test it first.
        if constexpr (FieldTraits<M>::HasRefs()) {
            f.remap = [at](void* o, const RefRemap& r) { FieldTraits<M>::Remap(at(static_cast<T*>(o)), r); };
        }
        f.dump = [at](const void* o) { return FieldTraits<M>::Dump(at(static_cast<const T*>(o))); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Not owned; the TypeInfo must outlive the reflector.
    TypeInfo& info_;
};

}  // namespace ember

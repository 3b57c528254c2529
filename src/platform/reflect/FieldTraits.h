/*
 * Decides at compile time how a C++ field type is named, loaded from JSON, remapped and dumped.
 * FieldTraits<M> picks a branch by the type itself, calls itself for list elements and wrapped
 * values, and goes through TypeInfo for nested records. Kind, Load, Remap, HasRefs and Dump each
 * have their own chain of cases, so support for a new type has to be added to every chain that
 * concerns it. Load returns nothing: its caller learns of a failure from the LoadContext.
 */
#pragma once
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math/AnimationCurve.h"
#include "platform/math/Math.h"
#include "platform/math/Rgba8.h"
#include "platform/reflect/EventList.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Ref.h"

namespace ember {

class GameObject;
class Component;

// Names for enum values in scene data. Specialise through EMBER_ENUM.
template <class E>
struct EnumTable {
    // Null stands for an enum without names: Load then takes integers in the range of the
    // underlying type and refuses strings.
    static const std::vector<std::pair<const char*, E>>* Entries() { return nullptr; }
};

// Each entry is a braced pair such as {"name", E::Value}. Use the macro at global scope or
// directly inside ember, where the specialisation is allowed, and before anything uses
// EnumTable<E>, since a template cannot be specialised once it has been instantiated. The table is
// built on the first call and shared by later ones.
#define EMBER_ENUM(E, ...)                                                            \
    template <>                                                                       \
    struct ember::EnumTable<E> {                                                      \
        static const std::vector<std::pair<const char*, E>>* Entries() {              \
            static const std::vector<std::pair<const char*, E>> entries{__VA_ARGS__}; \
            return &entries;                                                          \
        }                                                                             \
    };

// Components are kept out although they can have a StaticType as well: a field refers to a
// component through a Ref, and does not hold one as a nested value.
template <class T>
concept ReflectedRecord = requires {
    { T::StaticType() } -> std::same_as<const TypeInfo&>;
}
&&!std::is_base_of_v<Component, T>;

// A field type that stands for a value of another reflected type (`Wrapped`) and reads and
// writes as it does: it is made from one and hands it out by Unwrap(). Such values may be
// shared between objects, so they hold no references to remap on clone.
template <class T>
concept WrappedField = requires(const T& t, typename T::Wrapped w) {
    { t.Unwrap() } -> std::same_as<const typename T::Wrapped&>;
    // An explicit constructor is enough, as Load builds the field with this same form.
    T(std::move(w));
};

// Matches Ref<T> exactly and exposes T, which Load needs to choose between an object reference and
// a component reference.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
// Exposes the element type so that FieldTraits can call itself on it, which makes lists of lists
// work too.
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};

std::string JsonKindName(const Json& v);
// The object is passed untyped and must be an instance of type, or the field loaders would write
// to the wrong memory.
void LoadRecordFields(const TypeInfo& type, void* object, const Json& value, LoadContext& ctx);
void RemapRecordFields(const TypeInfo& type, void* object, const RefRemap& remap);
Json DumpRecordFields(const TypeInfo& type, const void* object);
// Returns true when out was written; on false out is unchanged and ctx has been told why.
bool LoadNumber(const Json& v, float& out, LoadContext& ctx);
// Needs n floats in a row at out, with n at most 4, the number of component names it knows.
void LoadVec(const Json& v, float* out, int n, LoadContext& ctx);
// A whole number from min to max; anything else (a fraction, a value that would wrap) fails.
bool LoadInteger(const Json& v, long long min, long long max, long long& out, LoadContext& ctx);
void LoadColor(const Json& v, Rgba8& out, LoadContext& ctx);
void LoadCurve(const Json& v, AnimationCurve& out, LoadContext& ctx);
// Replaces the bindings; listeners added by code stay.
void LoadEventList(const Json& v, EventList& out, LoadContext& ctx);
Json DumpEventList(const EventList& list);
void RemapEventList(EventList& list, const RefRemap& remap);
const TypeInfo& GameObjectTypeInfo();

// How one C++ field type reads from scene data, remaps its references on clone and dumps.
template <class M>
struct FieldTraits {
    // The order matters: bool is itself an integral type, so it is tested before them. A list
    // builds on the name of its element, so a vector of vectors of int is "list of list of int".
    // The assertion depends on M, so it fires only for a type that reaches the last branch.
    static std::string Kind() {
        if constexpr (std::is_same_v<M, bool>)
            return "bool";
        else if constexpr (std::is_enum_v<M>)
            return "enum";
        else if constexpr (std::is_integral_v<M>)
            return "int";
        else if constexpr (std::is_floating_point_v<M>)
            return "float";
        else if constexpr (std::is_same_v<M, std::string>)
            return "string";
        else if constexpr (std::is_same_v<M, Vec2>)
            return "Vec2";
        else if constexpr (std::is_same_v<M, Vec3>)
            return "Vec3";
        else if constexpr (std::is_same_v<M, Quat>)
            return "rotation";
        else if constexpr (std::is_same_v<M, Rgba8>)
            return "colour";
        else if constexpr (std::is_same_v<M, AnimationCurve>)
            return "curve";
        else if constexpr (std::is_same_v<M, EventList>)
            return "event list";
        else if constexpr (IsRef<M>::value)
            return "reference";
        else if constexpr (IsVector<M>::value)
            return "list of " + FieldTraits<typename IsVector<M>::Element>::Kind();
        else if constexpr (ReflectedRecord<M>)
            return M::StaticType().name;
        else if constexpr (WrappedField<M>)
            return FieldTraits<typename M::Wrapped>::Kind();
        else
            static_assert(sizeof(M) == 0, "field type not supported by reflection");
    }

    // Works on the existing value, so whatever the JSON leaves out of a record or a vector stays
    // as it was. Plain values are written only on success, but a vector, list or record that fails
    // midway keeps the parts already read.
    static void Load(M& out, const Json& v, LoadContext& ctx) {
        if constexpr (std::is_same_v<M, bool>) {
            if (!v.is_boolean()) return ctx.Fail("expected true or false, got " + JsonKindName(v));
            out = v.get<bool>();
        } else if constexpr (std::is_enum_v<M>) {
            auto* entries = EnumTable<M>::Entries();
            if (v.is_number_integer()) {
                long long n = 0;
                using U = std::underlying_type_t<M>;
                // For an enum over an unsigned byte, 256 is refused here, before the cast below
                // could wrap it to 0.
                if (!LoadInteger(v, std::numeric_limits<U>::min(), std::numeric_limits<U>::max(), n, ctx))
                    return;
                if (entries) {
                    // A number must name one of the values: anything else would index past tables.
                    std::string names;
                    for (auto& [name, value] : *entries) {
                        if (static_cast<long long>(value) == n) {
                            out = value;
                            return;
                        }
                        // Collected along the way for the message: if no entry matches, the list
                        // of names is complete when the loop ends.
                        names += std::string(names.empty() ? "" : ", ") + name;
                    }
                    return ctx.Fail(std::to_string(n) + " is not one of: " + names);
                }
                out = static_cast<M>(n);
                return;
            }
            if (v.is_string() && entries) {
                // Names must match exactly, case included.
                for (auto& [name, value] : *entries)
                    if (v.get<std::string>() == name) {
                        out = value;
                        return;
                    }
                std::string names;
                for (auto& e : *entries) names += std::string(names.empty() ? "" : ", ") + e.first;
                return ctx.Fail("unknown value \"" + v.get<std::string>() + "\" (one of: " + names + ")");
            }
            ctx.Fail("expected an enum name, got " + JsonKindName(v));
        } else if constexpr (std::is_integral_v<M>) {
            if (!v.is_number_integer()) return ctx.Fail("expected an integer, got " + JsonKindName(v));
            long long n = 0;
            // LoadInteger works in long long, so the top of an unsigned 64-bit type is cut to
            // 9223372036854775807. A smaller type keeps its own limit, such as 255 for
            // std::uint8_t.
            constexpr long long kMax =
                std::numeric_limits<M>::max() >
                        static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                    ? std::numeric_limits<long long>::max()
                    : static_cast<long long>(std::numeric_limits<M>::max());
            if (LoadInteger(v, static_cast<long long>(std::numeric_limits<M>::min()), kMax, n, ctx))
                out = static_cast<M>(n);
        } else if constexpr (std::is_floating_point_v<M>) {
            // A double field is read through a float as well, so float's range and precision apply
            // to it.
            float f = 0;
            if (LoadNumber(v, f, ctx)) out = static_cast<M>(f);
        } else if constexpr (std::is_same_v<M, std::string>) {
            if (!v.is_string()) return ctx.Fail("expected a string, got " + JsonKindName(v));
            out = v.get<std::string>();
        } else if constexpr (std::is_same_v<M, Vec2>) {
            // LoadVec writes through this pointer, which relies on the components lying one after
            // another.
            LoadVec(v, &out.x, 2, ctx);
        } else if constexpr (std::is_same_v<M, Vec3>) {
            LoadVec(v, &out.x, 3, ctx);
        } else if constexpr (std::is_same_v<M, Quat>) {
            // Starts from zero angles and not from the current rotation, so {"y": 90} means (0,
            // 90, 0).
            Vec3 e{0};
            LoadVec(v, &e.x, 3, ctx);
            // After a failure e may be half read, so the old rotation is kept.
            if (!ctx.Failed()) out = math::FromEuler(e);
        } else if constexpr (std::is_same_v<M, Rgba8>) {
            LoadColor(v, out, ctx);
        } else if constexpr (std::is_same_v<M, AnimationCurve>) {
            LoadCurve(v, out, ctx);
        } else if constexpr (std::is_same_v<M, EventList>) {
            LoadEventList(v, out, ctx);
        } else if constexpr (IsRef<M>::value) {
            using T = typename IsRef<M>::Target;
            if (v.is_null()) {
                out = nullptr;
            } else if constexpr (std::is_same_v<T, GameObject>) {
                // {"prefab": "name"} refers to a prefab. Any other shape, including an object
                // whose "prefab" is not a string, goes to ResolveObject.
                ObjectId id = v.is_object() && v.contains("prefab") && v["prefab"].is_string()
                                  ? ctx.ResolvePrefab(v["prefab"].get<std::string>())
                                  : ctx.ResolveObject(v);
                out = M::FromId(id);
            } else {
                out = M::FromId(ctx.ResolveComponent(v, T::StaticType()));
            }
        } else if constexpr (IsVector<M>::value) {
            using E = typename IsVector<M>::Element;
            if (!v.is_array()) return ctx.Fail("expected a list, got " + JsonKindName(v));
            out.clear();
            out.reserve(v.size());
            for (std::size_t i = 0; i < v.size(); ++i) {
                // Each element starts from its defaults, not from what the old list held at that
                // index. After a failure the list ends with the element that failed.
                out.emplace_back();
                FieldTraits<E>::Load(out.back(), v[i], ctx);
                if (ctx.Failed()) {
                    ctx.error = "[" + std::to_string(i) + "] " + ctx.error;
                    return;
                }
            }
        } else if constexpr (ReflectedRecord<M>) {
            LoadRecordFields(M::StaticType(), &out, v, ctx);
        } else if constexpr (WrappedField<M>) {
            // Loaded into a fresh value and wrapped afterwards, so what the JSON omits comes from
            // the defaults of the Wrapped type and not from the field's current value.
            typename M::Wrapped value{};
            FieldTraits<typename M::Wrapped>::Load(value, v, ctx);
            if (!ctx.Failed()) out = M(std::move(value));
        }
    }

    // Maps ids in place, going down through lists and records. A type without a branch here is
    // left as it is.
    static void Remap(M& value, const RefRemap& remap) {
        if constexpr (IsRef<M>::value) {
            value = M::FromId(remap(value.Id()));
        } else if constexpr (std::is_same_v<M, EventList>) {
            RemapEventList(value, remap);
        } else if constexpr (IsVector<M>::value) {
            for (auto& e : value) FieldTraits<typename IsVector<M>::Element>::Remap(e, remap);
        } else if constexpr (ReflectedRecord<M>) {
            RemapRecordFields(M::StaticType(), &value, remap);
        }
    }

    // Has to be true for whatever Remap can change. A record counts without a look at its fields,
    // while a list answers for its element: a vector of int gives false.
    static constexpr bool HasRefs() {
        if constexpr (IsRef<M>::value || std::is_same_v<M, EventList> || ReflectedRecord<M>)
            return true;
        else if constexpr (IsVector<M>::value)
            return FieldTraits<typename IsVector<M>::Element>::HasRefs();
        else
            return false;
    }

    static Json Dump(const M& v) {
        if constexpr (std::is_enum_v<M>) {
            // Written as a number, which Load takes back when it is one of the enum's entries or
            // the enum has no table.
            return static_cast<int>(v);
        } else if constexpr (std::is_arithmetic_v<M> || std::is_same_v<M, std::string>) {
            return v;
        } else if constexpr (std::is_same_v<M, Vec2>) {
            return Json::array({v.x, v.y});
        } else if constexpr (std::is_same_v<M, Vec3>) {
            return Json::array({v.x, v.y, v.z});
        } else if constexpr (std::is_same_v<M, Quat>) {
            // Written as Euler angles because that is the form Load reads.
            Vec3 e = math::ToEuler(v);
            return Json::array({e.x, e.y, e.z});
        } else if constexpr (std::is_same_v<M, Rgba8>) {
            return Json::array({v.r, v.g, v.b, v.a});
        } else if constexpr (std::is_same_v<M, AnimationCurve>) {
            Json keys = Json::array();
            // All four parts are written, so loading the keys back finds their tangents and does
            // not smooth them again.
            for (auto& k : v.keys) keys.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
            return keys;
        } else if constexpr (std::is_same_v<M, EventList>) {
            return DumpEventList(v);
        } else if constexpr (IsRef<M>::value) {
            // A reference that no longer resolves dumps as null. Otherwise only the index of the
            // id is written, such as "#12".
            return v.Get() ? Json("#" + std::to_string(v.Id().index)) : Json(nullptr);
        } else if constexpr (IsVector<M>::value) {
            Json list = Json::array();
            for (auto& e : v) list.push_back(FieldTraits<typename IsVector<M>::Element>::Dump(e));
            return list;
        } else if constexpr (ReflectedRecord<M>) {
            return DumpRecordFields(M::StaticType(), &v);
        } else if constexpr (WrappedField<M>) {
            // Only the wrapped value is written, so the dump looks the same as for a plain field
            // of that type.
            return FieldTraits<typename M::Wrapped>::Dump(v.Unwrap());
        }
    }
};

}  // namespace ember

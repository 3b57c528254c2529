/*
 * Reads JSON into numbers, vectors, colours, curves, event lists and reflected records, and also
 * remaps and dumps the last two. LoadRecordFields looks up the FieldInfo of each key and calls its
 * load function, which may lead back to the loaders here. Failures go into the LoadContext, and
 * the outer levels put their own place in front of the message on the way out. A failed load can
 * leave its output partly filled, so ctx has to be checked before the result is used.
 */
#include "platform/reflect/FieldTraits.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/reflect/TypeRegistry.h"

namespace ember {

// Keeps integers apart from other numbers, so that a fraction given to an integer field reads
// "expected an integer, got a number".
std::string JsonKindName(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

bool LoadNumber(const Json& v, float& out, LoadContext& ctx) {
    if (!v.is_number()) {
        ctx.Fail("expected a number, got " + JsonKindName(v));
        return false;
    }
    // Read as a double so that a value past float's range can still be seen: 1e39 is finite here
    // but would not fit the cast below.
    double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) {
        ctx.Fail("expected a finite number, got " + v.dump());
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool LoadInteger(const Json& v, long long min, long long max, long long& out, LoadContext& ctx) {
    // Goes by how the number is stored: 3.0 is a float to the JSON library and fails, though its
    // value is whole.
    if (!v.is_number_integer()) {
        ctx.Fail("expected an integer, got " + JsonKindName(v));
        return false;
    }
    // The library parses a non-negative literal as unsigned, so it is compared with max as
    // unsigned first. With a range of 0 to 255, 300 stops at that test and the cast to signed is
    // not reached.
    bool inRange = v.is_number_unsigned()
                       ? v.get<unsigned long long>() <= static_cast<unsigned long long>(max) &&
                             static_cast<long long>(v.get<unsigned long long>()) >= min
                       : v.get<long long>() >= min && v.get<long long>() <= max;
    if (!inRange) {
        ctx.Fail(v.dump() + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
        return false;
    }
    out = v.is_number_unsigned() ? static_cast<long long>(v.get<unsigned long long>()) : v.get<long long>();
    return true;
}

// A list must give all n numbers, while an object may give some and the others keep what they
// held: {"y": 2} over (1, 1, 1) leaves (1, 2, 1).
void LoadVec(const Json& v, float* out, int n, LoadContext& ctx) {
    static const char* names[] = {"x", "y", "z", "w"};
    if (v.is_array()) {
        if (static_cast<int>(v.size()) != n)
            return ctx.Fail("expected " + std::to_string(n) + " numbers, got " + std::to_string(v.size()));
        for (int i = 0; i < n; ++i)
            if (!LoadNumber(v[i], out[i], ctx)) return;
        return;
    }
    if (v.is_object()) {
        for (auto& [key, value] : v.items()) {
            // Only the first n names are compared, so "z" is unknown to a Vec2.
            int index = -1;
            for (int i = 0; i < n; ++i)
                if (key == names[i]) index = i;
            if (index < 0) return ctx.Fail("unknown component \"" + key + "\"");
            if (!LoadNumber(value, out[index], ctx)) return;
        }
        return;
    }
    ctx.Fail("expected a list of " + std::to_string(n) + " numbers, got " + JsonKindName(v));
}

void LoadColor(const Json& v, Rgba8& out, LoadContext& ctx) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // Alpha starts at 255, so the six-digit form is opaque: "#ff8000" gives 255, 128, 0, 255.
        unsigned r = 0, g = 0, b = 0, a = 255;
        bool ok = false;
        if (s.size() == 7 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3;
        if (s.size() == 9 && s[0] == '#')
            ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
        if (!ok) return ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
        out = {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a)};
        return;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // A list of three leaves the last entry, alpha, at 255.
        std::uint8_t c[4] = {255, 255, 255, 255};
        for (std::size_t i = 0; i < v.size(); ++i) {
            // Tested before the narrowing below, which would wrap 256 to 0.
            bool channel =
                v[i].is_number_unsigned()
                    ? v[i].get<unsigned long long>() <= 255
                    : v[i].is_number_integer() && v[i].get<long long>() >= 0 && v[i].get<long long>() <= 255;
            if (!channel) return ctx.Fail("colour channels are integers 0 to 255");
            c[i] = static_cast<std::uint8_t>(v[i].get<long long>());
        }
        out = {c[0], c[1], c[2], c[3]};
        return;
    }
    ctx.Fail("expected a colour, got " + JsonKindName(v));
}

void LoadCurve(const Json& v, AnimationCurve& out, LoadContext& ctx) {
    if (!v.is_array()) return ctx.Fail("expected a list of [time, value] keys, got " + JsonKindName(v));
    // The old keys go first, so after a failure the curve holds just the new keys read before it.
    // An empty list gives an empty curve.
    out.keys.clear();
    bool tangents = true;
    for (const Json& k : v) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            return ctx.Fail("a curve key is [time, value] or [time, value, inTangent, outTangent]");
        AnimationCurve::Key key;
        float* parts[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
        for (std::size_t i = 0; i < k.size(); ++i)
            if (!LoadNumber(k[i], *parts[i], ctx)) return;
        // One key without tangents is enough to have SmoothTangents called on the whole curve.
        tangents = tangents && k.size() == 4;
        // Only a step back in time fails; two keys may share a time.
        if (!out.keys.empty() && key.time < out.keys.back().time)
            return ctx.Fail("curve keys must be in time order");
        out.keys.push_back(key);
    }
    if (!tangents) out.SmoothTangents();
}

// Checks each binding against the type registry, so that a misspelt component or method, or an
// argument of the wrong type, is reported at load with the binding's number and not when the event
// fires.
void LoadEventList(const Json& v, EventList& out, LoadContext& ctx) {
    if (!v.is_array()) return ctx.Fail("expected a list of bindings, got " + JsonKindName(v));
    out.bindings.clear();
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Json& b = v[i];
        std::string where = "binding " + std::to_string(i) + ": ";
        // The contains tests come before the indexing, because reading an absent key of a const
        // Json is undefined.
        if (!b.is_object() || !b.contains("target") || !b.contains("component") || !b.contains("method") ||
            !b["component"].is_string() || !b["method"].is_string())
            return ctx.Fail(where + "needs \"target\", \"component\" and \"method\"");
        for (auto& [key, value] : b.items())
            if (key != "target" && key != "component" && key != "method" && key != "arg")
                return ctx.Fail(where + "unknown key \"" + key + "\"");
        EventBinding binding;
        binding.component = b["component"].get<std::string>();
        binding.method = b["method"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Instance().Find(binding.component);
        if (!type || !type->isComponent)
            return ctx.Fail(where + "unknown component type " + binding.component);
        const MethodInfo* method = type->FindMethod(binding.method);
        if (!method) return ctx.Fail(where + binding.component + " has no method " + binding.method);
        // The target has to resolve to a component of this type, though only its object is kept:
        // EventList::Invoke looks the component up again by name.
        if (ctx.ResolveComponent(b["target"], *type).IsNone()) {
            ctx.error = where + ctx.error;
            return;
        }
        binding.target = Ref<GameObject>::FromId(ctx.ResolveObject(b["target"]));
        // A pointer tells an absent argument from a null one: "arg": null still counts as given,
        // and fails for a method that takes none.
        const Json* arg = b.contains("arg") ? &b["arg"] : nullptr;
        // A value whose JSON type does not suit the kind falls through to the last branch: 2 is
        // accepted for a float, but 2.5 is refused for an int.
        const std::string& kind = method->argKind;
        if (kind.empty()) {
            if (arg) return ctx.Fail(where + binding.method + " takes no argument");
        } else if (!arg) {
            return ctx.Fail(where + binding.method + " needs a " + kind + " argument");
        } else if (kind == "bool" && arg->is_boolean()) {
            binding.arg = arg->get<bool>();
        } else if (kind == "int" && arg->is_number_integer()) {
            long long n = 0;
            if (!LoadInteger(*arg, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), n,
                             ctx)) {
                ctx.error = where + binding.method + ": " + ctx.error;
                return;
            }
            binding.arg = static_cast<int>(n);
        } else if (kind == "float" && arg->is_number()) {
            float f = 0;
            if (!LoadNumber(*arg, f, ctx)) {
                ctx.error = where + binding.method + ": " + ctx.error;
                return;
            }
            binding.arg = f;
        } else if (kind == "string" && arg->is_string()) {
            binding.arg = arg->get<std::string>();
        } else if (kind == "object") {
            ObjectId id = ctx.ResolveObject(*arg);
            if (id.IsNone()) {
                ctx.error = where + ctx.error;
                return;
            }
            binding.arg = id;
        } else {
            return ctx.Fail(where + binding.method + " needs a " + kind + " argument, got " +
                            JsonKindName(*arg));
        }
        // Added only once complete, so a failing binding never enters the list, while those before
        // it stay.
        out.bindings.push_back(std::move(binding));
    }
}

Json DumpEventList(const EventList& list) {
    Json out = Json::array();
    // A target that no longer resolves is dumped with an empty name.
    for (auto& b : list.bindings)
        out.push_back({{"target", b.target.Get() ? b.target->name : ""},
                       {"component", b.component},
                       {"method", b.method}});
    return out;
}

void RemapEventList(EventList& list, const RefRemap& remap) {
    for (auto& b : list.bindings) {
        b.target = Ref<GameObject>::FromId(remap(b.target.Id()));
        // An object argument is a reference too and must follow the clone like the target; other
        // kinds of argument are left alone.
        if (auto* id = std::get_if<ObjectId>(&b.arg)) *id = remap(*id);
    }
}

// Only the keys present are loaded, so a field the JSON does not mention keeps the value it had.
// An unknown key fails, which catches misspelt names.
void LoadRecordFields(const TypeInfo& type, void* object, const Json& value, LoadContext& ctx) {
    if (!value.is_object())
        return ctx.Fail("expected an object for " + type.name + ", got " + JsonKindName(value));
    for (auto& [key, v] : value.items()) {
        const FieldInfo* f = type.FindField(key);
        if (!f) return ctx.Fail(type.name + " has no field \"" + key + "\"");
        f->load(object, v, ctx);
        if (ctx.Failed()) {
            // Inner levels add their part first, so the path reads from the outside in: a bad
            // speed in the third element of items gives "items: [2] speed: expected a number, got
            // a string".
            ctx.error = key + ": " + ctx.error;
            return;
        }
    }
}

void RemapRecordFields(const TypeInfo& type, void* object, const RefRemap& remap) {
    type.ForEachField([&](const FieldInfo& f) {
        // A field without a remap function is skipped.
        if (f.remap) f.remap(object, remap);
    });
}

Json DumpRecordFields(const TypeInfo& type, const void* object) {
    Json out = Json::object();
    type.ForEachField([&](const FieldInfo& f) { out[f.name] = f.dump(object); });
    return out;
}

}  // namespace ember

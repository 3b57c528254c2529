/*
 * Turns a JSON animation set into an AnimatorController, checking it strictly on the way. The text
 * is read, parsed to JSON and then walked from the top object down, each reader checking the shape
 * and the known keys of its object before it takes values. Names become indices as they are met,
 * so parameters and clips are read before states, and states before transitions. The first problem
 * stops the walk: its message, with file and field, travels in error_ while false passes up
 * through the readers, and the half-filled controller is dropped.
 */
#include "platform/anim/AnimatorControllerLoader.h"

#include <algorithm>

#include "platform/sceneio/DataFile.h"
#include "platform/sceneio/JsonText.h"

namespace ember {

namespace {

// Words for error messages, chosen to follow "got". Integers, unsigned integers and floats are
// separate JSON types and all end in the default case.
const char* KindName(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a bool";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

}  // namespace

// Each stage, reading, parsing and checking, writes its own message to error when it fails, and a
// null result is the sign to look at it.
std::shared_ptr<AnimatorController> AnimatorControllerLoader::LoadFile(const std::string& path,
                                                                       std::string& error) {
    std::string text;
    if (!DataFile::Read(path, text, error)) return nullptr;
    return ParseText(text, path, error);
}

// Works on text already in memory; file is only passed along to name the source in messages.
std::shared_ptr<AnimatorController> AnimatorControllerLoader::ParseText(std::string_view text,
                                                                        const std::string& file,
                                                                        std::string& error) {
    Json data;
    if (!JsonText::Parse(text, file, data, error)) return nullptr;
    return Parse(data, file, error);
}

// The result is not const, so the caller can still set its name before sharing it. A loader object
// serves one call, which keeps its file name and first error apart from those of other loads.
std::shared_ptr<AnimatorController> AnimatorControllerLoader::Parse(const Json& data, const std::string& file,
                                                                    std::string& error) {
    AnimatorControllerLoader loader(file);
    auto controller = std::make_shared<AnimatorController>();
    if (!loader.ReadController(data, *controller)) {
        error = loader.error_;
        return nullptr;
    }
    // Finish comes last because it indexes the states and assigns bindings to the tracks, so both
    // lists must be complete. It also reads the first key of constant tracks, which ReadTrack has
    // made sure exists.
    controller->Finish();
    return controller;
}

// Always returns false, so a reader can report and leave in one statement. Only the first message
// is kept. A path and a reason join as in "hero.json: states[2].clip: unknown clip "Run"", and an
// empty field leaves out the middle part.
bool AnimatorControllerLoader::Fail(const std::string& field, const std::string& what) {
    if (error_.empty()) error_ = file_ + ": " + (field.empty() ? "" : field + ": ") + what;
    return false;
}

// Refuses any key outside the list, so a misspelt optional field such as "sped" is an error
// instead of quietly leaving the default in place. A new field must be added to its reader's list
// as well, or files that use it stop loading.
bool AnimatorControllerLoader::CheckKeys(const Json& object, const std::string& field,
                                         std::initializer_list<const char*> known) {
    for (auto& [key, value] : object.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) return Fail(field.empty() ? key : field + "." + key, "unknown field");
    }
    return true;
}

// An absent key counts as success and leaves out as it was, so callers put the default there
// first. On a failure out is not changed either. Integers are accepted and converted to float.
bool AnimatorControllerLoader::ReadNumber(const Json& object, const char* key, const std::string& field,
                                          float& out, bool nonNegative) {
    if (!object.contains(key)) return true;
    const Json& v = object[key];
    std::string where = field + "." + key;
    if (!v.is_number()) return Fail(where, std::string("expected a number, got ") + KindName(v));
    float f = v.get<float>();
    if (nonNegative && f < 0) return Fail(where, "must not be negative");
    out = f;
    return true;
}

// Follows the same rule as ReadNumber: an absent key leaves out alone. Numbers such as 0 and 1 are
// not taken for bools.
bool AnimatorControllerLoader::ReadBool(const Json& object, const char* key, const std::string& field,
                                        bool& out) {
    if (!object.contains(key)) return true;
    const Json& v = object[key];
    if (!v.is_boolean())
        return Fail(field + "." + key, std::string("expected true or false, got ") + KindName(v));
    out = v.get<bool>();
    return true;
}

// The order of the sections here is the order of their dependencies, not that of the file: states
// look up clips, and transitions look up states and parameters, in the lists filled so far. Only
// "states" is required.
bool AnimatorControllerLoader::ReadController(const Json& data, AnimatorController& out) {
    if (!data.is_object()) return Fail("", std::string("expected an object, got ") + KindName(data));
    if (!CheckKeys(data, "", {"entry", "parameters", "states", "transitions", "clips"})) return false;

    if (data.contains("parameters")) {
        const Json& list = data["parameters"];
        if (!list.is_array()) return Fail("parameters", "expected a list");
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!ReadParameter(list[i], "parameters[" + std::to_string(i) + "]", out)) return false;
    }

    if (data.contains("clips")) {
        const Json& clips = data["clips"];
        if (!clips.is_object()) return Fail("clips", "expected an object of clips by name");
        for (auto& [clipName, clip] : clips.items()) {
            // The clip is added before it is read, and ReadClip fills it in place. The reference
            // stays good because ReadClip does not add to the clip list, and an incomplete clip
            // does not matter since a failure discards the whole controller.
            out.clips.emplace_back();
            if (!ReadClip(clipName, clip, "clips." + clipName, out.clips.back())) return false;
        }
    }

    if (!data.contains("states")) return Fail("states", "missing (a controller needs at least one state)");
    const Json& states = data["states"];
    if (!states.is_array() || states.empty()) return Fail("states", "expected a list of at least one state");
    for (std::size_t i = 0; i < states.size(); ++i)
        if (!ReadState(states[i], "states[" + std::to_string(i) + "]", out)) return false;

    // Without "entry" the first state in the list is the entry, which exists because an empty list
    // was refused above.
    out.entryState = 0;
    if (data.contains("entry")) {
        const Json& entry = data["entry"];
        if (!entry.is_string())
            return Fail("entry", std::string("expected a state name, got ") + KindName(entry));
        // Set to -1 so that a name matching no state can be told from a match on state 0.
        out.entryState = -1;
        for (std::size_t i = 0; i < out.states.size(); ++i)
            if (out.states[i].name == entry.get<std::string>()) out.entryState = static_cast<int>(i);
        if (out.entryState < 0) return Fail("entry", "unknown state " + Quoted(entry.get<std::string>()));
    }

    if (data.contains("transitions")) {
        const Json& list = data["transitions"];
        if (!list.is_array()) return Fail("transitions", "expected a list");
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!ReadTransition(list[i], "transitions[" + std::to_string(i) + "]", out)) return false;
    }
    return true;
}

// Adds one parameter once all its fields have passed. Its place in the list is the index that
// conditions store, so the order must not change after transitions are read.
bool AnimatorControllerLoader::ReadParameter(const Json& data, const std::string& field,
                                             AnimatorController& out) {
    using Type = AnimatorController::ParameterType;
    if (!data.is_object()) return Fail(field, std::string("expected an object, got ") + KindName(data));
    if (!CheckKeys(data, field, {"name", "type", "default"})) return false;
    AnimatorController::Parameter p;
    if (!data.contains("name") || !data["name"].is_string() || data["name"].get<std::string>().empty())
        return Fail(field + ".name", "expected a non-empty string");
    p.name = data["name"].get<std::string>();
    // Lookups go by name, so a second parameter of the same name could not be told from the first.
    for (const auto& other : out.parameters)
        if (other.name == p.name)
            return Fail(field + ".name", "parameter " + Quoted(p.name) + " declared twice");
    if (!data.contains("type") || !data["type"].is_string())
        return Fail(field + ".type", "expected float, int, bool or trigger");
    std::string type = data["type"].get<std::string>();
    if (type == "float")
        p.type = Type::Float;
    else if (type == "int")
        p.type = Type::Int;
    else if (type == "bool")
        p.type = Type::Bool;
    else if (type == "trigger")
        p.type = Type::Trigger;
    else
        return Fail(field + ".type", "unknown type " + Quoted(type) + " (one of: float, int, bool, trigger)");
    if (data.contains("default")) {
        const Json& d = data["default"];
        std::string where = field + ".default";
        // The default must have the JSON kind of the declared type, and is then held as a float:
        // true becomes 1, an int 3 becomes 3.0. For an int parameter 3.0 in the file is refused,
        // because JSON keeps it as a float.
        switch (p.type) {
            case Type::Float:
                if (!d.is_number()) return Fail(where, std::string("expected a number, got ") + KindName(d));
                p.defaultValue = d.get<float>();
                break;
            case Type::Int:
                if (!d.is_number_integer())
                    return Fail(where, std::string("expected an integer, got ") + KindName(d));
                p.defaultValue = static_cast<float>(d.get<int>());
                break;
            case Type::Bool:
                if (!d.is_boolean())
                    return Fail(where, std::string("expected true or false, got ") + KindName(d));
                p.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
                break;
            // Triggers start unset, so even an explicit false is refused here.
            case Type::Trigger:
                return Fail(where, "a trigger has no default");
        }
    }
    out.parameters.push_back(p);
    return true;
}

// Reads tracks and events before the length, since the length is checked against the latest time
// found in them, or taken from it when the file gives none.
bool AnimatorControllerLoader::ReadClip(const std::string& clipName, const Json& data,
                                        const std::string& field, AnimationClip& out) {
    if (!data.is_object()) return Fail(field, std::string("expected an object, got ") + KindName(data));
    if (!CheckKeys(data, field, {"length", "tracks", "events"})) return false;
    out.name = clipName;
    float end = 0;
    if (data.contains("tracks")) {
        const Json& tracks = data["tracks"];
        if (!tracks.is_array()) return Fail(field + ".tracks", "expected a list");
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            out.tracks.emplace_back();
            if (!ReadTrack(tracks[i], field + ".tracks[" + std::to_string(i) + "]", out.tracks.back()))
                return false;
            end = std::max(end, out.tracks.back().EndTime());
        }
    }
    if (data.contains("events")) {
        const Json& events = data["events"];
        if (!events.is_array()) return Fail(field + ".events", "expected a list");
        for (std::size_t i = 0; i < events.size(); ++i) {
            out.events.emplace_back();
            if (!ReadEvent(events[i], field + ".events[" + std::to_string(i) + "]", out.events.back()))
                return false;
            end = std::max(end, out.events.back().time);
        }
        // Events may stand in any order in the file but are held by time, as the animator hands
        // them out in order. The stable sort keeps events of equal time in their file order.
        std::stable_sort(
            out.events.begin(), out.events.end(),
            [](const AnimationClip::Event& a, const AnimationClip::Event& b) { return a.time < b.time; });
    }
    // The end time is the default that ReadNumber leaves when there is no length. With the last
    // key at 0.8 and an event at 1.2, the clip lasts 1.2 s; a given length of 1.0 is refused, and
    // one of 2.0 is kept.
    float length = end;
    if (!ReadNumber(data, "length", field, length, true)) return false;
    if (data.contains("length") && length < end)
        return Fail(field + ".length", "shorter than its last key or event (" + std::to_string(end) + " s)");
    // The length is kept above zero: a clip with nothing in it, or with a single key at time 0,
    // lasts 1 s like a state without a clip.
    out.length = length > 0 ? length : 1.0f;
    return true;
}

// Path and interpolation are optional and keep the track's own defaults when absent; property and
// at least one key are required.
bool AnimatorControllerLoader::ReadTrack(const Json& data, const std::string& field, AnimationTrack& out) {
    using Property = AnimationTrack::Property;
    using Interpolation = AnimationTrack::Interpolation;
    if (!data.is_object()) return Fail(field, std::string("expected an object, got ") + KindName(data));
    if (!CheckKeys(data, field, {"path", "property", "interpolation", "keys"})) return false;
    if (data.contains("path")) {
        if (!data["path"].is_string())
            return Fail(field + ".path", "expected a child path such as \"Body/Arm\"");
        out.path = data["path"].get<std::string>();
    }
    if (!data.contains("property") || !data["property"].is_string())
        return Fail(field + ".property", "expected position, rotation or scale");
    std::string property = data["property"].get<std::string>();
    if (property == "position")
        out.property = Property::Position;
    else if (property == "rotation")
        out.property = Property::Rotation;
    else if (property == "scale")
        out.property = Property::Scale;
    else
        return Fail(field + ".property",
                    "unknown property " + Quoted(property) + " (one of: position, rotation, scale)");
    if (data.contains("interpolation")) {
        const Json& v = data["interpolation"];
        std::string name = v.is_string() ? v.get<std::string>() : "";
        if (name == "linear")
            out.interpolation = Interpolation::Linear;
        else if (name == "smooth")
            out.interpolation = Interpolation::Smooth;
        else if (name == "step")
            out.interpolation = Interpolation::Step;
        else
            return Fail(field + ".interpolation", "expected linear, smooth or step");
    }
    if (!data.contains("keys") || !data["keys"].is_array() || data["keys"].empty())
        return Fail(field + ".keys", "expected a list of [time, [x, y, z]] keys");
    const Json& keys = data["keys"];
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Json& k = keys[i];
        std::string where = field + ".keys[" + std::to_string(i) + "]";
        // The tests run from left to right, so the array and size checks must come before the
        // elements are indexed. A key looks like [0.5, [0, 90, 0]], and rotation keys have three
        // numbers too, as Finish converts them from Euler angles.
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_array() || k[1].size() != 3 ||
            !k[1][0].is_number() || !k[1][1].is_number() || !k[1][2].is_number())
            return Fail(where, "expected [time, [x, y, z]]");
        AnimationTrack::Key key{k[0].get<float>(),
                                Vec3(k[1][0].get<float>(), k[1][1].get<float>(), k[1][2].get<float>())};
        if (key.time < 0) return Fail(where, "time must not be negative");
        // Keys are not sorted as events are: they must already be in strictly rising order. Times
        // 0, 0.5, 0.5 fail at the third key, so no two keys of a track share a time.
        if (!out.keys.empty() && key.time <= out.keys.back().time) return Fail(where, "times must increase");
        out.keys.push_back(key);
    }
    return true;
}

// Checks that a method name is given but not that a behaviour has such a method, since the
// behaviours are known only once an animator plays the clip on an object.
bool AnimatorControllerLoader::ReadEvent(const Json& data, const std::string& field,
                                         AnimationClip::Event& out) {
    if (!data.is_object()) return Fail(field, std::string("expected an object, got ") + KindName(data));
    if (!CheckKeys(data, field, {"time", "method", "arg"})) return false;
    if (!data.contains("time")) return Fail(field + ".time", "missing");
    if (!ReadNumber(data, "time", field, out.time, true)) return false;
    if (!data.contains("method") || !data["method"].is_string() || data["method"].get<std::string>().empty())
        return Fail(field + ".method", "expected a method name");
    out.method = data["method"].get<std::string>();
    if (data.contains("arg")) {
        const Json& a = data["arg"];
        // The integer test must precede the general number test, which is true for integers as
        // well. So 3 is held as an int and 3.0 as a float. Null, lists and objects are refused,
        // and without "arg" the event keeps its default argument.
        if (a.is_boolean())
            out.arg = a.get<bool>();
        else if (a.is_number_integer())
            out.arg = a.get<int>();
        else if (a.is_number())
            out.arg = a.get<float>();
        else if (a.is_string())
            out.arg = a.get<std::string>();
        else
            return Fail(field + ".arg", std::string("expected a bool, number or string, got ") + KindName(a));
    }
    return true;
}

// Adds one state, with its clip name resolved to an index into the clips read before. Its position
// in the list is what transitions and the entry refer to.
bool AnimatorControllerLoader::ReadState(const Json& data, const std::string& field,
                                         AnimatorController& out) {
    if (!data.is_object()) return Fail(field, std::string("expected an object, got ") + KindName(data));
    if (!CheckKeys(data, field, {"name", "clip", "speed", "loop"})) return false;
    AnimatorController::State s;
    if (!data.contains("name") || !data["name"].is_string() || data["name"].get<std::string>().empty())
        return Fail(field + ".name", "expected a non-empty string");
    s.name = data["name"].get<std::string>();
    // ReadTransition reads "*" as any state before it looks at names, so a state called that could
    // not be reached as a source.
    if (s.name == "*") return Fail(field + ".name", "\"*\" stands for any state and cannot name one");
    for (const auto& other : out.states)
        if (other.name == s.name) return Fail(field + ".name", "state " + Quoted(s.name) + " declared twice");
    if (data.contains("clip")) {
        const Json& c = data["clip"];
        if (!c.is_string())
            return Fail(field + ".clip", std::string("expected a clip name, got ") + KindName(c));
        // A state without "clip" skips this and keeps -1, the empty state. A name that is given
        // but matches nothing also leaves -1, and that is an error.
        for (std::size_t i = 0; i < out.clips.size(); ++i)
            if (out.clips[i].name == c.get<std::string>()) s.clip = static_cast<int>(i);
        if (s.clip < 0) return Fail(field + ".clip", "unknown clip " + Quoted(c.get<std::string>()));
    }
    // Zero is allowed for the speed, negative values are not.
    if (!ReadNumber(data, "speed", field, s.speed, true)) return false;
    if (!ReadBool(data, "loop", field, s.loop)) return false;
    out.states.push_back(s);
    return true;
}

// Reads one transition against the finished state and parameter lists. The field checks come
// first; the two rules on exit time and conditions follow at the end because they need the final
// values.
bool AnimatorControllerLoader::ReadTransition(const Json& data, const std::string& field,
                                              AnimatorController& out) {
    if (!data.is_object()) return Fail(field, std::string("expected an object, got ") + KindName(data));
    if (!CheckKeys(
            data, field,
            {"from", "to", "conditions", "duration", "hasExitTime", "exitTime", "canTransitionToSelf"}))
        return false;
    AnimatorController::Transition t;
    // Walks the list because the controller's own state index is not filled until Finish. Only
    // "from" allows "*", which becomes -1; as a target it is looked up like a name and fails,
    // since no state may have it.
    auto stateIndex = [&](const char* key, bool allowAny, int& index) {
        if (!data.contains(key) || !data[key].is_string())
            return Fail(field + "." + key,
                        allowAny ? "expected a state name or \"*\" for any state" : "expected a state name");
        std::string name = data[key].get<std::string>();
        if (allowAny && name == "*") {
            index = -1;
            return true;
        }
        for (std::size_t i = 0; i < out.states.size(); ++i)
            if (out.states[i].name == name) {
                index = static_cast<int>(i);
                return true;
            }
        return Fail(field + "." + key, "unknown state " + Quoted(name));
    };
    if (!stateIndex("from", true, t.from) || !stateIndex("to", false, t.to)) return false;
    if (data.contains("conditions")) {
        const Json& list = data["conditions"];
        if (!list.is_array()) return Fail(field + ".conditions", "expected a list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            t.conditions.emplace_back();
            if (!ReadCondition(list[i], field + ".conditions[" + std::to_string(i) + "]", out,
                               t.conditions.back()))
                return false;
        }
    }
    if (!ReadNumber(data, "duration", field, t.duration, true)) return false;
    // Giving an exitTime is enough to switch it on, and an explicit hasExitTime read afterwards
    // has the last word. So exitTime 0.9 alone waits for 0.9, with hasExitTime false it is
    // ignored, and hasExitTime true alone uses the default of 1. Reading the bool before this line
    // would lose its value.
    t.hasExitTime = data.contains("exitTime");
    if (!ReadNumber(data, "exitTime", field, t.exitTime, true)) return false;
    if (!ReadBool(data, "hasExitTime", field, t.hasExitTime)) return false;
    if (!ReadBool(data, "canTransitionToSelf", field, t.canTransitionToSelf)) return false;
    // An exit time is measured in the source state, and an any-state transition has no fixed one.
    // The message names exitTime even when hasExitTime alone switched it on.
    if (t.from < 0 && t.hasExitTime)
        return Fail(field + ".exitTime", "an any-state transition has no exit time");
    // With neither test nothing would hold the transition back, so this makes sure that an empty
    // condition list always comes with an exit time.
    if (t.conditions.empty() && !t.hasExitTime)
        return Fail(field, "needs conditions or an exit time (it would fire every frame)");
    out.transitions.push_back(std::move(t));
    return true;
}

// Resolves the parameter first, because its type decides the default mode, which modes are
// accepted and so whether a threshold is needed.
bool AnimatorControllerLoader::ReadCondition(const Json& data, const std::string& field,
                                             const AnimatorController& controller,
                                             AnimatorController::Condition& out) {
    using Mode = AnimatorController::ConditionMode;
    using Type = AnimatorController::ParameterType;
    if (!data.is_object()) return Fail(field, std::string("expected an object, got ") + KindName(data));
    if (!CheckKeys(data, field, {"parameter", "mode", "threshold"})) return false;
    if (!data.contains("parameter") || !data["parameter"].is_string())
        return Fail(field + ".parameter", "expected a parameter name");
    std::string name = data["parameter"].get<std::string>();
    // Clears the struct's default of 0, which would otherwise pass an unknown name off as the
    // first parameter.
    out.parameter = -1;
    for (std::size_t i = 0; i < controller.parameters.size(); ++i)
        if (controller.parameters[i].name == name) out.parameter = static_cast<int>(i);
    if (out.parameter < 0) return Fail(field + ".parameter", "unknown parameter " + Quoted(name));
    Type type = controller.parameters[out.parameter].type;

    static const std::pair<const char*, Mode> modes[] = {
        {"greater", Mode::Greater},   {"less", Mode::Less}, {"equals", Mode::Equals},
        {"notEqual", Mode::NotEqual}, {"if", Mode::If},     {"ifNot", Mode::IfNot}};
    std::string mode;
    // Bools and triggers may leave the mode out and are then tested for being set. For numbers
    // there is no such default, so the file has to choose a comparison.
    if (data.contains("mode")) {
        if (!data["mode"].is_string()) return Fail(field + ".mode", "expected a mode name");
        mode = data["mode"].get<std::string>();
    } else if (type == Type::Bool || type == Type::Trigger) {
        mode = "if";
    } else {
        return Fail(field + ".mode", "missing (one of: greater, less, equals, notEqual)");
    }
    bool known = false;
    for (auto& [n, m] : modes)
        if (mode == n) {
            out.mode = m;
            known = true;
        }
    if (!known)
        return Fail(field + ".mode",
                    "unknown mode " + Quoted(mode) + " (one of: greater, less, equals, notEqual, if, ifNot)");

    // The four modes that compare with a threshold; the other two, if and ifNot, only test whether
    // the value is set.
    bool numericMode = out.mode == Mode::Greater || out.mode == Mode::Less || out.mode == Mode::Equals ||
                       out.mode == Mode::NotEqual;
    bool fits = false;
    // Floats take greater and less, ints all four comparisons, bools if and ifNot, triggers only
    // if. So "equals" passes for an int but is refused for a float, and "ifNot" passes for a bool
    // but not for a trigger.
    switch (type) {
        case Type::Float:
            fits = out.mode == Mode::Greater || out.mode == Mode::Less;
            break;
        case Type::Int:
            fits = numericMode;
            break;
        case Type::Bool:
            fits = !numericMode;
            break;
        case Type::Trigger:
            fits = out.mode == Mode::If;
            break;
    }
    // Indexed by the parameter type, so the order must match the ParameterType enum, and a new
    // type needs an entry here.
    static const char* typeNames[] = {"float", "int", "bool", "trigger"};
    if (!fits)
        return Fail(field + ".mode", "mode " + Quoted(mode) + " does not apply to the " +
                                         typeNames[int(type)] + " " + Quoted(name));
    // A threshold is required exactly when the mode uses one, and refused otherwise. Unlike
    // durations and speeds it may be negative, so "less" with -0.5 is valid.
    if (numericMode) {
        if (!data.contains("threshold")) return Fail(field + ".threshold", "missing");
        if (!ReadNumber(data, "threshold", field, out.threshold, false)) return false;
    } else if (data.contains("threshold")) {
        return Fail(field + ".threshold", "only greater, less, equals and notEqual take a threshold");
    }
    return true;
}

}  // namespace ember

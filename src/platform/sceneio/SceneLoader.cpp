/*
 * Turns scene and prefab JSON into live objects in two stages. Parsing first builds a tree of
 * Nodes that point into the JSON, expanding prefab instances in place; Build then walks that tree,
 * once to check the fields on scratch components and once to load them into created objects. A
 * Session shared by the stages owns the scopes and parsed prefab files and keeps the first error,
 * so it and the JSON must outlive the Nodes. A prefab named by a field goes back through
 * LoadPrefab, which opens a Session of its own and caches the finished template in the world.
 */
#include "platform/sceneio/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <unordered_map>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/World.h"
#include "platform/sceneio/DataFile.h"
#include "platform/sceneio/FreedMemory.h"
#include "platform/sceneio/JsonText.h"
#include "platform/sceneio/Settings.h"

namespace ember {

namespace {

struct Node;

// The file whose text a value came from, and where its references resolve.
struct Scope {
    std::string file;
    Node* root = nullptr;     // a prefab instance's root; null for a scene file
    std::vector<Node*> tops;  // a scene file's top-level objects
    // Keys are stored without the leading '#'. Each prefab instance gets its own Scope, so two
    // instances of one prefab may both hold the same id without a duplicate error.
    std::unordered_map<std::string, Node*> ids;
};

// A component's object in a parsed file (the session holds the files until the load ends):
// every key but "type" and "enabled" (and an override's "path") is a field.
struct FieldSource {
    const Json* object = nullptr;
    Scope* scope = nullptr;
    bool isOverride = false;
};

// A component as parsed: its type is settled, but its fields are still raw JSON. `created` stays
// null until Create runs, and the second pass of LoadFields then writes through it.
struct ComponentEntry {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    FieldSource fields;                  // as the file that names the component gives them
    std::vector<FieldSource> overrides;  // then the prefab instances' overrides, in order
    Component* created = nullptr;
};

// Nodes keep the addresses of these strings as their defaults, so they have to be objects that
// outlive the load, not temporaries.
const std::string kUntagged = "Untagged";
const std::string kUnnamed = "GameObject";

// One object to be built. Nodes live on the heap behind unique_ptr, so their addresses hold while
// the child vectors grow; `parent`, Scope::tops, Scope::root and Scope::ids all rely on that. The
// one node that does move is a prefab's root, and ParsePrefabInstance repairs the pointers to it.
struct Node {
    const std::string* name = &kUnnamed;  // into the parsed file, as the tag
    const std::string* tag = &kUntagged;
    const Node* parent = nullptr;  // in the scene as built (an instance's, for a prefab's root)
    int layer = 0;
    bool active = true;
    Vec3 position{0}, euler{0}, scale{1};
    std::vector<ComponentEntry> components;
    std::vector<std::unique_ptr<Node>> children;
    GameObject* created = nullptr;

    // "Root/Parent/Object", for messages.
    std::string Path() const { return parent ? parent->Path() + "/" + *name : *name; }
};

// The path of an object about to be read below `parent`, for messages.
std::string PathBelow(const Node* parent) {
    return parent ? parent->Path() : std::string();
}

// One load: parsed files, scopes, and the first error.
struct Session {
    World& world;
    // Field sources hold raw Scope pointers until the last field is loaded, so scopes are kept
    // here to the end of the load and not dropped when their file has been parsed.
    std::vector<std::unique_ptr<Scope>> scopes;
    // Prefabs whose files are being parsed right now, outermost first; a name met again while it
    // is on this stack contains itself.
    std::vector<std::string> prefabStack;
    // Each prefab file read and parsed once per load, however many instances it has.
    std::unordered_map<std::string, std::unique_ptr<const Json>> prefabFiles;
    std::string error;

    // Keeps the first error only, so a later failure while unwinding can't hide the cause. Returns
    // false so that a caller can fail and return in one statement. File "a.json", path "Root/Bow"
    // and message "m" give "a.json: Root/Bow: m"; an empty path drops the middle part.
    bool Fail(const std::string& file, const std::string& path, const std::string& message) {
        if (error.empty()) error = file + ": " + (path.empty() ? "" : path + ": ") + message;
        return false;
    }
};

bool ParseJsonText(const std::string& text, const std::string& name, Json& out, std::string& error) {
    return JsonText::Parse(text, name, out, error);
}

bool ReadJson(const std::string& path, Json& out, std::string& error) {
    std::string text;
    if (!DataFile::Read(path, text, error)) return false;
    return ParseJsonText(text, path, out, error);
}

// Checks each number as a double before narrowing it: 1e39 is finite as a double but beyond the
// largest float (about 3.4e38), so it is refused and not cast. A failure at a later element leaves
// the earlier ones written to `out`, so callers must give up on false.
bool ParseVec3(const Json& v, Vec3& out, std::string& error) {
    if (!v.is_array() || v.size() != 3) {
        error = "expected [x, y, z]";
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        double d = v[i].is_number() ? v[i].get<double>() : 0.0;
        if (!v[i].is_number() || !std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) {
            error = "expected [x, y, z] finite numbers";
            return false;
        }
        out[i] = static_cast<float>(d);
    }
    return true;
}

// Looks at direct children only; among children of the same name the first one wins.
Node* FindChild(Node* n, const std::string& name) {
    for (auto& c : n->children)
        if (*c->name == name) return c.get();
    return nullptr;
}

// Walks a '/'-separated path. In a prefab scope the walk starts at the root's children, so
// "Arm/Hand" leaves out the root's own name, and "" or "." is the root itself. In a scene scope
// the first part must name a top-level object: "Base/Arm" finds Base in `tops`, then Arm from
// index 1 on. Any part without a match ends the walk with null.
Node* FindPath(Scope& scope, const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream ss(path);
    for (std::string part; std::getline(ss, part, '/');) parts.push_back(part);
    Node* at = nullptr;
    std::size_t i = 0;
    if (scope.root) {
        at = scope.root;
        if (path.empty() || path == ".") return at;
    } else {
        if (parts.empty()) return nullptr;
        for (Node* t : scope.tops)
            if (*t->name == parts[0]) {
                at = t;
                break;
            }
        i = 1;
    }
    for (; at && i < parts.size(); ++i) at = FindChild(at, parts[i]);
    return at;
}

// Given to a field's loader so it can turn JSON references into ids. It resolves in the scope of
// the file that wrote the value, which for an override is the instance's file and not the
// prefab's.
class NodeContext : public LoadContext {
  public:
    NodeContext(Session& s, Scope& scope, bool validating) : s_(s), scope_(scope), validating_(validating) {}

    Node* Resolve(const Json& v) {
        if (!v.is_string()) {
            Fail("expected a reference (\"#id\" or \"Path/To/Object\"), got " + JsonKindName(v));
            return nullptr;
        }
        std::string ref = v.get<std::string>();
        Node* n = nullptr;
        if (!ref.empty() && ref[0] == '#') {
            auto it = scope_.ids.find(ref.substr(1));
            n = it == scope_.ids.end() ? nullptr : it->second;
        } else {
            n = FindPath(scope_, ref);
        }
        if (!n) Fail("reference \"" + ref + "\" names no object in " + scope_.file);
        return n;
    }
    ObjectId ResolveObject(const Json& v) override {
        Node* n = Resolve(v);
        if (!n) return {};
        if (validating_) return {0xffffffffu, 1};
        return n->created ? n->created->Id() : ObjectId{};
    }
    ObjectId ResolveComponent(const Json& v, const TypeInfo& type) override {
        Node* n = Resolve(v);
        if (!n) return {};
        // Takes the first component that is of the type or derives from it, in the order they were
        // listed. Naming a base type therefore finds a derived component.
        for (auto& c : n->components) {
            if (!c.type->IsA(type)) continue;
            if (validating_) return {0xffffffffu, 1};
            return c.created ? c.created->Id() : ObjectId{};
        }
        Fail("\"" + v.get<std::string>() + "\" has no " + type.name);
        return {};
    }
    // The checking pass calls this too, so a missing or bad prefab is found before the objects
    // that refer to it are built. The building pass then normally gets the cached template.
    ObjectId ResolvePrefab(const std::string& name) override {
        std::string error;
        GameObject* t = SceneLoader::LoadPrefab(s_.world, name, error);
        if (!t) {
            Fail(error);
            return {};
        }
        return t->Id();
    }
    bool Validating() const override { return validating_; }

  private:
    Session& s_;
    Scope& scope_;
    bool validating_;
};

// Settles the type and the enabled flag, and only records where the fields are. Field names and
// values are checked later by LoadFields, once every object a reference might name has been
// parsed. `out` keeps the address of `j`, so `j` must be part of the stored JSON and not a copy.
bool ParseComponent(Session& s, const Json& j, Scope& scope, const Node& n, ComponentEntry& out) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        return s.Fail(scope.file, n.Path(), "a component needs a \"type\"");
    std::string type = j["type"].get<std::string>();
    out.type = TypeRegistry::Instance().Find(type);
    if (!out.type || !out.type->isComponent || !out.type->create)
        return s.Fail(scope.file, n.Path(), "unknown component type \"" + type + "\"");
    if (j.contains("enabled")) {
        if (!j["enabled"].is_boolean())
            return s.Fail(scope.file, n.Path(), type + ".enabled: expected true or false");
        out.enabled = j["enabled"].get<bool>();
    }
    out.fields = {&j, &scope, false};
    return true;
}

std::unique_ptr<Node> ParseObject(Session& s, const Json& j, Scope& scope, const Node* parent);

// Applies the keys that are present and leaves the others as they are. A prefab instance relies on
// this, since its node passes through here twice, first with the prefab's JSON and then with the
// instance's. A prefab with position [0,1,0] and scale [2,2,2], placed with position [5,0,0], ends
// at [5,0,0] and keeps scale [2,2,2].
bool ApplyObjectKeys(Session& s, const Json& j, Scope& scope, Node& n) {
    // Includes the keys that ParseObject and ParsePrefabInstance handle themselves, so they aren't
    // reported as unknown here.
    static const std::set<std::string> known = {"name",     "id",        "tag",   "layer",      "active",
                                                "position", "rotation",  "scale", "components", "children",
                                                "prefab",   "overrides", "add"};
    // Read before the other keys so that their errors can give the object's full path; until then
    // only the parent's path is known.
    if (j.contains("name")) {
        if (!j["name"].is_string())
            return s.Fail(scope.file, PathBelow(n.parent), "\"name\" must be a string");
        n.name = &j["name"].get_ref<const std::string&>();
    }
    for (auto& [key, value] : j.items())
        if (!known.count(key)) return s.Fail(scope.file, n.Path(), "unknown object key \"" + key + "\"");
    std::string err;
    if (j.contains("id")) {
        if (!j["id"].is_string()) return s.Fail(scope.file, n.Path(), "\"id\" must be a string");
        std::string id = j["id"].get<std::string>();
        if (scope.ids.count(id)) return s.Fail(scope.file, n.Path(), "duplicate id \"" + id + "\"");
        scope.ids[id] = &n;
    }
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) return s.Fail(scope.file, n.Path(), "\"tag\" must be a string");
        n.tag = &j["tag"].get_ref<const std::string&>();
        const auto& tags = Settings::Active().tags;
        // With no tags in the settings any tag is accepted, and "Untagged" is accepted whether or
        // not it is listed.
        bool known_tag = tags.empty() || *n.tag == kUntagged;
        for (auto& t : tags) known_tag = known_tag || t == *n.tag;
        if (!known_tag) return s.Fail(scope.file, n.Path(), "unknown tag \"" + *n.tag + "\"");
    }
    if (j.contains("layer")) {
        // A layer that isn't a string becomes -1 and so fails like an unknown name: the number 3
        // gives "unknown layer 3".
        int index =
            j["layer"].is_string() ? Settings::Active().LayerIndex(j["layer"].get<std::string>()) : -1;
        if (index < 0) return s.Fail(scope.file, n.Path(), "unknown layer " + j["layer"].dump());
        n.layer = index;
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean())
            return s.Fail(scope.file, n.Path(), "\"active\" must be true or false");
        n.active = j["active"].get<bool>();
    }
    if (j.contains("position") && !ParseVec3(j["position"], n.position, err))
        return s.Fail(scope.file, n.Path(), "position: " + err);
    if (j.contains("rotation") && !ParseVec3(j["rotation"], n.euler, err))
        return s.Fail(scope.file, n.Path(), "rotation: " + err);
    if (j.contains("scale") && !ParseVec3(j["scale"], n.scale, err))
        return s.Fail(scope.file, n.Path(), "scale: " + err);
    if (j.contains("children")) {
        if (!j["children"].is_array()) return s.Fail(scope.file, n.Path(), "\"children\" must be a list");
        for (const Json& c : j["children"]) {
            // Children are parsed in the scope passed in, so those listed on a prefab instance
            // keep their ids and references in the instance's file.
            auto child = ParseObject(s, c, scope, &n);
            if (!child) return false;
            n.children.push_back(std::move(child));
        }
    }
    return true;
}

bool ParsePrefabInstance(Session& s, const Json& j, Scope& scope, Node& n);

std::unique_ptr<Node> ParseObject(Session& s, const Json& j, Scope& scope, const Node* parent) {
    if (!j.is_object()) {
        s.Fail(scope.file, PathBelow(parent), "an object must be a JSON object");
        return nullptr;
    }
    // `parent` has to be set before anything is parsed, because error paths are built by following
    // it upward.
    auto n = std::make_unique<Node>();
    n->parent = parent;
    if (j.contains("prefab")) {
        if (!ParsePrefabInstance(s, j, scope, *n)) return nullptr;
        return n;
    }
    if (j.contains("overrides") || j.contains("add")) {
        s.Fail(scope.file, PathBelow(parent), "\"overrides\" and \"add\" belong to prefab instances");
        return nullptr;
    }
    if (!ApplyObjectKeys(s, j, scope, *n)) return nullptr;
    if (j.contains("components")) {
        if (!j["components"].is_array()) {
            s.Fail(scope.file, n->Path(), "\"components\" must be a list");
            return nullptr;
        }
        n->components.reserve(j["components"].size());
        for (const Json& c : j["components"]) {
            ComponentEntry entry;
            if (!ParseComponent(s, c, scope, *n, entry)) return nullptr;
            n->components.push_back(std::move(entry));
        }
    }
    return n;
}

// Expands an instance into `n`: the prefab's object is parsed in a new scope and moved over `n`,
// then the instance's own keys, its overrides and its added components are applied in that order.
// Overrides come before "add", so they reach the prefab's components but not those added to the
// instance root.
bool ParsePrefabInstance(Session& s, const Json& j, Scope& scope, Node& n) {
    const std::string parentPath = PathBelow(n.parent);
    if (!j["prefab"].is_string()) return s.Fail(scope.file, parentPath, "\"prefab\" must be a prefab name");
    std::string name = j["prefab"].get<std::string>();
    for (auto& open : s.prefabStack)
        if (open == name) return s.Fail(scope.file, parentPath, "prefab \"" + name + "\" contains itself");
    std::string file = DataPath("prefabs/" + name + ".json");
    // The parsed JSON is shared by all instances in this load, but each instance parses it again
    // into its own nodes and scope. Those nodes point into the stored JSON, so an entry must not
    // be removed before the load ends.
    auto cached = s.prefabFiles.find(file);
    if (cached == s.prefabFiles.end()) {
        auto parsed = std::make_unique<Json>();
        std::string err;
        if (!ReadJson(file, *parsed, err))
            return s.Fail(scope.file, parentPath, "prefab \"" + name + "\": " + err);
        cached = s.prefabFiles.emplace(file, std::move(parsed)).first;
    }
    const Json& prefab = *cached->second;
    // The move below relies on this. If the root were itself an instance, the inner scope's `root`
    // would still point at the temporary node after its contents had moved to `n`.
    if (prefab.is_object() && prefab.contains("prefab"))
        return s.Fail(file, "", "a prefab file holds one object, not another prefab instance");

    auto inner = std::make_unique<Scope>();
    inner->file = file;
    Scope& prefabScope = *inner;
    s.scopes.push_back(std::move(inner));
    s.prefabStack.push_back(name);
    auto root = ParseObject(s, prefab, prefabScope, n.parent);
    // Popped before the instance's own keys are read, so a child listed on an instance may use the
    // same prefab: that nests one finite copy in another and is no cycle.
    s.prefabStack.pop_back();
    if (!root) return false;
    // This replaces every member of `n`, including `parent`, which is why the root was parsed with
    // `n.parent`. Only its direct children pointed at the old root; deeper nodes stay where they
    // are on the heap.
    n = std::move(*root);
    for (auto& c : n.children) c->parent = &n;
    prefabScope.root = &n;
    // Ids inside the prefab point at the moved node now.
    for (auto& [id, node] : prefabScope.ids)
        if (node == root.get()) node = &n;

    // Read from `j` itself, which outlives the load: the fields point into it.
    static const Json kNone = Json::array();
    const Json& overrides = j.contains("overrides") ? j["overrides"] : kNone;
    const Json& add = j.contains("add") ? j["add"] : kNone;
    if (j.contains("components"))
        return s.Fail(scope.file, parentPath,
                      "a prefab instance takes \"add\" and \"overrides\", not \"components\"");
    // Children listed on the instance join the prefab's own.
    std::vector<std::unique_ptr<Node>> prefabChildren = std::move(n.children);
    // A moved-from vector is valid but its contents are unspecified, so it is emptied before
    // ApplyObjectKeys appends to it.
    n.children.clear();
    if (!ApplyObjectKeys(s, j, scope, n)) return false;
    // The prefab's children stay in front, so a path lookup meets them before an instance child of
    // the same name.
    for (auto& c : n.children) prefabChildren.push_back(std::move(c));
    n.children = std::move(prefabChildren);

    if (!overrides.is_array()) return s.Fail(scope.file, n.Path(), "\"overrides\" must be a list");
    for (const Json& o : overrides) {
        if (!o.is_object() || !o.contains("type") || !o["type"].is_string())
            return s.Fail(scope.file, n.Path(),
                          "an override needs \"type\" (and \"path\" below the instance)");
        std::string path = o.contains("path") && o["path"].is_string() ? o["path"].get<std::string>() : "";
        Node* target = FindPath(prefabScope, path);
        if (!target)
            return s.Fail(scope.file, n.Path(), "override path \"" + path + "\" names no object in " + file);
        std::string type = o["type"].get<std::string>();
        ComponentEntry* entry = nullptr;
        // Matches the exact type name, not a base type, and doesn't stop at the first hit: if the
        // object has two components of that type, the last one is overridden.
        for (auto& c : target->components)
            if (c.type->name == type) entry = &c;
        if (!entry) return s.Fail(scope.file, target->Path(), "override: the prefab object has no " + type);
        if (o.contains("enabled")) {
            if (!o["enabled"].is_boolean())
                return s.Fail(scope.file, target->Path(), type + ".enabled: expected true or false");
            entry->enabled = o["enabled"].get<bool>();
        }
        // Appended, so outer files come last. If prefab A sets speed 5 on a nested instance and
        // the scene's override on A sets 7, the list holds 5 and then 7, and loading it in order
        // leaves 7.
        entry->overrides.push_back({&o, &scope, true});
    }
    if (!add.is_array()) return s.Fail(scope.file, n.Path(), "\"add\" must be a list");
    for (const Json& c : add) {
        ComponentEntry entry;
        if (!ParseComponent(s, c, scope, n, entry)) return false;
        n.components.push_back(std::move(entry));
    }
    return true;
}

// Loads one source's keys into `target`. Each field gets a new NodeContext, so a failure is
// reported against the field that caused it and in the file that wrote the value.
bool LoadFieldsFrom(Session& s, const Node& n, const ComponentEntry& entry, const FieldSource& source,
                    void* target, bool validating) {
    if (!source.object) return true;
    for (auto& [key, value] : source.object->items()) {
        if (key == "type" || key == "enabled" || (source.isOverride && key == "path")) continue;
        const FieldInfo* info = entry.type->FindField(key);
        if (!info)
            return s.Fail(source.scope->file, n.Path(), entry.type->name + "." + key + ": unknown field");
        NodeContext ctx(s, *source.scope, validating);
        info->load(target, value, ctx);
        if (ctx.Failed())
            return s.Fail(source.scope->file, n.Path(), entry.type->name + "." + key + ": " + ctx.error);
    }
    return true;
}

// Loads the component's own fields first and its overrides after, so an override replaces the
// value before it. When validating, both go into one scratch component that is thrown away, which
// exercises the same loaders without touching a created object. Otherwise Create must have run
// over the whole tree first.
bool LoadFields(Session& s, Node& n, bool validating) {
    for (auto& entry : n.components) {
        std::unique_ptr<Component> scratch;
        void* target = entry.created;
        if (validating) {
            scratch = entry.type->create();
            target = scratch.get();
        }
        if (!LoadFieldsFrom(s, n, entry, entry.fields, target, validating)) return false;
        for (const FieldSource& o : entry.overrides)
            if (!LoadFieldsFrom(s, n, entry, o, target, validating)) return false;
    }
    for (auto& c : n.children)
        if (!LoadFields(s, *c, validating)) return false;
    return true;
}

// Creates a node's object, its components and then its children, and notes the results in
// `created` for references to find. Fields are not loaded here, because a reference may point to
// an object further down the file that doesn't exist yet.
GameObject* Create(World& world, Node& n, Transform* parent) {
    GameObject* o = world.CreateObject(*n.name, parent);
    n.created = o;
    o->SetTag(*n.tag);
    o->SetLayer(n.layer);
    o->transform().localPosition = n.position;
    o->transform().localRotation = math::FromEuler(n.euler);
    o->transform().localScale = n.scale;
    for (auto& entry : n.components) {
        entry.created = o->AddComponent(*entry.type);
        // The enabled flag is applied to Behaviours only, and only when it is false.
        if (auto* b = dynamic_cast<Behaviour*>(entry.created); b && !entry.enabled) b->SetEnabled(false);
    }
    for (auto& c : n.children) Create(world, *c, &o->transform());
    // Set last, when the object's components and children are all in place.
    o->SetActive(n.active);
    return o;
}

// Checks, then builds. On any failure nothing remains in the world.
bool Build(Session& s, std::vector<Node*> tops, bool asTemplate, std::vector<GameObject*>& created) {
    // All trees are checked before the first object is created, so an error found here needs no
    // undoing.
    for (Node* t : tops)
        if (!LoadFields(s, *t, true)) return false;
    s.world.BeginConstruction();
    // Every tree is created before the fields of any are loaded, so top-level objects can refer to
    // each other in either direction.
    for (Node* t : tops) created.push_back(Create(s.world, *t, nullptr));
    bool ok = true;
    for (Node* t : tops) ok = ok && LoadFields(s, *t, false);
    if (!ok) {
        // `created` holds the root objects only. They are destroyed before EndConstruction, so the
        // construction phase never closes on half-loaded objects.
        for (GameObject* o : created) s.world.DestroyImmediate(o);
        created.clear();
        s.world.EndConstruction();
        return false;
    }
    if (asTemplate)
        for (GameObject* o : created) s.world.MakeTemplate(o);
    s.world.EndConstruction();
    return true;
}

// Parses all objects before building, since a reference may name a top-level object that comes
// later in the file. `created` follows the order of `tops`, so the roots are activated in file
// order, and only after every field is loaded.
bool LoadSceneJson(World& world, const Json& j, const std::string& file, std::string& error) {
    Session s{world, {}, {}, {}, {}};
    auto scope = std::make_unique<Scope>();
    scope->file = file;
    Scope& top = *scope;
    s.scopes.push_back(std::move(scope));
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        error = file + ": a scene is {\"objects\": [...]}";
        return false;
    }
    for (auto& [key, value] : j.items())
        if (key != "objects") {
            error = file + ": unknown scene key \"" + key + "\"";
            return false;
        }
    std::vector<std::unique_ptr<Node>> nodes;
    for (const Json& o : j["objects"]) {
        auto n = ParseObject(s, o, top, nullptr);
        if (!n) {
            error = s.error;
            return false;
        }
        top.tops.push_back(n.get());
        nodes.push_back(std::move(n));
    }
    std::vector<GameObject*> created;
    if (!Build(s, top.tops, false, created)) {
        error = s.error;
        return false;
    }
    world.ActivateLoadedRoots(created);
    return true;
}

// Names of the prefabs whose templates are being built, outermost first.
std::vector<std::string>& PrefabsBeingBuilt() {
    // Shared by nested loads, because each prefab reference starts a new Session whose prefabStack
    // is empty and can't see the prefabs further out.
    static std::vector<std::string> names;
    return names;
}

GameObject* BuildPrefab(World& world, const std::string& name, std::string& error) {
    auto& cache = world.prefabTemplates();
    Session s{world, {}, {}, {}, {}};
    auto scope = std::make_unique<Scope>();
    scope->file = "(prefab reference)";
    Scope& top = *scope;
    s.scopes.push_back(std::move(scope));
    // Treats the reference as an instance with no changes, {"prefab": name}, so templates are
    // parsed by the same code as instances in a scene.
    Json instance = {{"prefab", name}};
    auto n = ParseObject(s, instance, top, nullptr);
    std::vector<GameObject*> created;
    if (!n || !Build(s, {n.get()}, true, created)) {
        error = s.error;
        return nullptr;
    }
    // Stored only after a successful build, so a prefab that failed is tried again the next time
    // it is named.
    cache[name] = created.front()->Id();
    return created.front();
}

}  // namespace

bool SceneLoader::LoadScene(World& world, const std::string& path, std::string& error) {
    bool loaded = false;
    {
        Json j;
        loaded = ReadJson(path, j, error) && LoadSceneJson(world, j, path, error);
    }
    // The file's values and the parse tree are gone now.
    FreedMemory::ReturnToSystem();
    return loaded;
}

bool SceneLoader::LoadSceneText(World& world, const std::string& text, const std::string& name,
                                std::string& error) {
    Json j;
    if (!ParseJsonText(text, name, j, error)) return false;
    return LoadSceneJson(world, j, name, error);
}

GameObject* SceneLoader::LoadPrefab(World& world, const std::string& name, std::string& error) {
    auto& cache = world.prefabTemplates();
    // A cached id whose object is no longer live falls through, and the template is built again
    // and its entry replaced.
    if (auto it = cache.find(name); it != cache.end())
        if (auto* o = static_cast<GameObject*>(world.FindLive(it->second))) return o;
    // A template field that names a prefab whose template is still being built (its own, or one
    // that leads back to it) would build it again without end.
    auto& loading = PrefabsBeingBuilt();
    if (auto open = std::find(loading.begin(), loading.end(), name); open != loading.end()) {
        if (open + 1 == loading.end()) {
            error = "prefab \"" + name + "\" refers to itself";
        } else {
            error = "prefabs refer to each other in a cycle: ";
            // Lists the cycle from the first repeated name, without the prefabs that led to it.
            // With C, A and B being built, a reference to A reports "A" -> "B" -> "A".
            for (auto it = open; it != loading.end(); ++it) error += "\"" + *it + "\" -> ";
            error += "\"" + name + "\"";
        }
        return nullptr;
    }
    loading.push_back(name);
    GameObject* built = BuildPrefab(world, name, error);
    loading.pop_back();
    return built;
}

}  // namespace ember

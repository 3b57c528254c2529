/*
 * Implements a scene node: its tag, its place and activity in the hierarchy, and its components.
 * Changes to activity, layer or components are stored first and then reported to the world.
 */
#include "platform/scene/GameObject.h"

#include <unordered_set>

#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/World.h"

namespace ember {

namespace {

// The text of every tag any object has had, each kept once and for good.
const std::string* SharedTag(const std::string& tag) {
    static std::unordered_set<std::string> tags;
    // An unordered_set keeps its elements in place when it rehashes, so the pointer stays valid as
    // tags are added.
    return &*tags.insert(tag).first;
}

}  // namespace

GameObject::GameObject(World& world, std::string n)
    : name(std::move(n)), tag_(nullptr), world_(world), transform_(*this) {
    static const std::string* const untagged = SharedTag("Untagged");
    tag_ = untagged;
}

void GameObject::SetTag(const std::string& tag) {
    if (*tag_ != tag) tag_ = SharedTag(tag);
}

std::string GameObject::Path() const {
    std::string path = name;
    // Built from the leaf up: "Gun", then "Hand/Gun", then "Root/Hand/Gun".
    for (const Transform* p = transform_.parent(); p; p = p->parent())
        path = p->gameObject().name + "/" + path;
    return path;
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    if (template_ || destroyed_) return false;
    // One switched-off ancestor is enough to make the object inactive.
    for (const GameObject* o = this; o; o = o->transform_.parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_ || destroyed_) return;
    // Compared before and after the change: under an inactive parent both are false, so the flag
    // changes without a call to the world.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (was && !now) world_.DeactivateTree(*this);
    if (!was && now) world_.ActivateTree(*this);
}

void GameObject::SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    world_.OnLayerChanged(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // Set before the world is told, because gameObject() dereferences it.
    c->owner_ = this;
    components_.push_back(std::move(c));
    world_.OnComponentAttached(*this, ref);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) return nullptr;
    auto c = type.create();
    Component* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
}

// The first match in list order wins; destroyed components are passed over, and a type without
// isInstance matches nothing.
Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (!c->IsDestroyed() && type.isInstance && type.isInstance(*c)) return c.get();
    return nullptr;
}

}  // namespace ember

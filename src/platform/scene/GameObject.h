#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace ember {

class Component;
class World;
struct TypeInfo;

// A node of the scene: name, tag, layer, active flag, a transform and components.
class GameObject final : public Object {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    // Tags are few and objects many: every object with a tag shares the one copy of its text.
    const std::string& tag() const { return *tag_; }
    void SetTag(const std::string& tag);

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    int layer() const { return layer_; }
    // Moving to a layer can start or end trigger pairs; the physics step sees it.
    void SetLayer(int layer);  // the world's systems hear of a change
    bool CompareTag(const std::string& t) const { return *tag_ == t; }
    // "Root/Parent/Object": where the object sits in the scene, for messages.
    std::string Path() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    // Destroyed objects stay readable until freed at the end of the frame.
    bool IsDestroyed() const { return destroyed_; }
    bool IsTemplate() const { return template_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    Component* GetComponent(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  private:
    friend class World;
    friend class Component;
    friend class Transform;
    void AttachComponent(std::unique_ptr<Component> c);
    // Depth first, the object's own components before its children's, into one list.
    template <class T>
    void AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const;

    const std::string* tag_;
    World& world_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool template_ = false;
    bool keepOnLoad_ = false;
    std::uint32_t worldSlot_ = 0;  // index in the world's object list
    // Behaviours with per-frame handlers on this object and below it: the world's walk of the
    // scene order skips the (many) subtrees that have none.
    std::uint32_t phasedBelow_ = 0;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : transform_.Children())
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    AppendComponentsInChildren(out, includeInactive);
    return out;
}

template <class T>
void GameObject::AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (GameObject* child : transform_.Children()) child->AppendComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o;
         o = o->transform_.parent() ? &o->transform_.parent()->gameObject() : nullptr)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace ember

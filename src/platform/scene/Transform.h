#pragma once
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace ember {

class GameObject;

// Position, rotation and scale of a game object relative to its parent, and the ordered list of
// its children. World-space values are derived from the parent chain on demand.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition{0.0f};
    Quat localRotation{1, 0, 0, 0};
    Vec3 localScale{1.0f};

    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(Vec3 degrees);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const;
    Vec3 lossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    void SetEulerAngles(Vec3 degrees);
    void SetPositionAndRotation(Vec3 world, Quat rotation);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }

    void LookAt(Vec3 worldPoint, Vec3 worldUp = Vec3(0, 1, 0));
    void Rotate(Vec3 eulerDegrees);  // in local space, like turning the object by those angles
    void Translate(Vec3 delta) { localPosition += parentRotationInverse() * delta; }

    Transform* parent() const;
    // Keeps the world pose unless worldPositionStays is false (then local values stay). Does
    // nothing when this object or the new parent has been destroyed.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;                  // null when out of range
    Transform* Find(const std::string& pathOrName) const;  // "a/b/c" below this transform
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;  // true for itself too
    void DetachChildren();

    const std::vector<GameObject*>& Children() const { return children_; }

  private:
    friend class GameObject;
    friend class World;
    Quat parentRotationInverse() const;

    GameObject& owner_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
};

}  // namespace ember

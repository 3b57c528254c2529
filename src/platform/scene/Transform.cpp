/*
 * Stores only local pose values and works out world-space ones by walking up the parent chain at
 * each call, so there is no cached matrix to invalidate and the cost grows with depth. The world
 * setters convert through the parent's inverse and write local values. Hierarchy edits change the
 * sibling lists, which belong to the parent or, for a root, to the world. They report the new
 * order to the world, and SetParent also activates or deactivates the subtree when its effective
 * state flips.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace ember {

Transform* Transform::parent() const {
    return parent_ ? &parent_->transform() : nullptr;
}

Vec3 Transform::localEulerAngles() const {
    return math::ToEuler(localRotation);
}
void Transform::SetLocalEulerAngles(Vec3 d) {
    localRotation = math::FromEuler(d);
}

Mat4 Transform::LocalMatrix() const {
    // Builds translation * rotation * scale: scaling the rotation's columns applies the scale
    // first, and the last column holds the position.
    Mat4 m = glm::mat4_cast(localRotation);
    m[0] *= localScale.x;
    m[1] *= localScale.y;
    m[2] *= localScale.z;
    m[3] = Vec4(localPosition, 1.0f);
    return m;
}

Mat4 Transform::LocalToWorld() const {
    Mat4 m = LocalMatrix();
    for (const GameObject* p = parent_; p; p = p->transform().parent_) m = p->transform().LocalMatrix() * m;
    return m;
}

Mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition;
    return Vec3(parent_->transform().LocalToWorld() * Vec4(localPosition, 1.0f));
}

Quat Transform::rotation() const {
    Quat q = localRotation;
    for (const GameObject* p = parent_; p; p = p->transform().parent_) q = p->transform().localRotation * q;
    return q;
}

Vec3 Transform::eulerAngles() const {
    return math::ToEuler(rotation());
}

Vec3 Transform::lossyScale() const {
    // Multiplies per axis and ignores rotation, so under a rotated parent with uneven scale this
    // only approximates the true world scale.
    Vec3 s = localScale;
    for (const GameObject* p = parent_; p; p = p->transform().parent_) s *= p->transform().localScale;
    return s;
}

Quat Transform::parentRotationInverse() const {
    return parent_ ? glm::inverse(parent_->transform().rotation()) : Quat(1, 0, 0, 0);
}

void Transform::SetPosition(Vec3 world) {
    localPosition = parent_ ? Vec3(parent_->transform().WorldToLocal() * Vec4(world, 1.0f)) : world;
}

void Transform::SetRotation(Quat world) {
    localRotation = glm::normalize(parentRotationInverse() * world);
}

void Transform::SetEulerAngles(Vec3 d) {
    SetRotation(math::FromEuler(d));
}

void Transform::SetPositionAndRotation(Vec3 world, Quat rot) {
    SetPosition(world);
    SetRotation(rot);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(WorldToLocal() * Vec4(world, 1.0f));
}

void Transform::LookAt(Vec3 point, Vec3 worldUp) {
    Vec3 dir = point - position();
    // A point on top of the object gives no direction, so the rotation stays.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

void Transform::Rotate(Vec3 euler) {
    localRotation = glm::normalize(localRotation * math::FromEuler(euler));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &children_[index]->transform();
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    std::size_t start = 0;
    // Goes down one path segment per turn: "a/b" takes child a of this transform, then child b of
    // that. A missing segment sets at to null and ends the loop. Only the first live match at each
    // level is followed, without backtracking.
    while (at && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (GameObject* c : at->children_)
            if (c->name == part && !c->IsDestroyed()) {
                next = &c->transform();
                break;
            }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->transform().children_ : owner_.world().roots_;
    auto it = std::find(list.begin(), list.end(), &owner_);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->transform().children_ : owner_.world().roots_;
    auto it = std::find(list.begin(), list.end(), &owner_);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase, so the index counts the siblings without this one: among four
    // children the largest is 3, which appends.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, &owner_);
    owner_.world().OrderChanged();
}

void Transform::SetAsLastSibling() {
    // Relies on the clamp in SetSiblingIndex to turn this into the end of the list.
    SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent()) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // A destroyed object's tree is freed at the end of the frame: nothing moves into or out of it.
    if (owner_.IsDestroyed() || (newParent && newParent->gameObject().IsDestroyed())) return;
    World& world = owner_.world();
    // Read before relinking, since the active state and the world pose depend on the parent chain
    // that is about to change.
    bool wasActive = owner_.activeInHierarchy();
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scale = lossyScale();

    if (parent_) {
        auto& siblings = parent_->transform().children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &owner_), siblings.end());
        // Takes the subtree's count off the old ancestors while parent_ still points at them.
        // World::WalkSceneOrder skips branches whose count is zero, so a wrong count would hide
        // behaviours.
        World::CountPhased(parent_, -static_cast<std::int64_t>(owner_.phasedBelow_));
    } else if (!owner_.IsTemplate()) {
        world.RemoveFromRoots(&owner_);
    }
    parent_ = newParent ? &newParent->gameObject() : nullptr;
    if (parent_) {
        parent_->transform().children_.push_back(&owner_);
        World::CountPhased(parent_, owner_.phasedBelow_);
    } else if (!owner_.IsTemplate()) {
        world.roots_.push_back(&owner_);
    }
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        Vec3 parentScale = parent_ ? parent_->transform().lossyScale() : Vec3(1);
        // Divides per axis: a world scale of 6 under a parent's 2 becomes 3. An axis the parent
        // flattens to about zero keeps the world value, which avoids dividing by it.
        for (int i = 0; i < 3; ++i)
            localScale[i] = std::abs(parentScale[i]) > 1e-9f ? scale[i] / parentScale[i] : scale[i];
    }
    world.OrderChanged();
    bool nowActive = owner_.activeInHierarchy();
    // Handlers run last, when links, counts and pose are final, since they may read or change the
    // hierarchy.
    if (wasActive && !nowActive) world.DeactivateTree(owner_);
    if (!wasActive && nowActive) world.ActivateTree(owner_);
}

void Transform::DetachChildren() {
    // Copied because each SetParent call erases from children_.
    auto children = children_;
    for (GameObject* c : children) c->transform().SetParent(nullptr);
}

}  // namespace ember

#include "platform/nav/NavAgentPoses.h"

#include "platform/scene/Transform.h"

namespace ember {

void NavAgentPoses::AddAgentObject(const Transform& t) {
    if (++agentObjects_[&t] == 2) ++shared_;
}

void NavAgentPoses::RemoveAgentObject(const Transform& t) {
    auto it = agentObjects_.find(&t);
    if (it == agentObjects_.end()) return;
    if (it->second-- == 2) --shared_;
    if (it->second == 0) agentObjects_.erase(it);
}

void NavAgentPoses::BeginStep() {
    parents_.clear();
    parentIndex_.clear();
    chain_.clear();
    lastParent_ = -1;
    nested_ = false;
}

NavAgentPoses::Parent& NavAgentPoses::ParentOf(const Transform& t) {
    const Transform* parent = t.parent();
    // Agents come mostly herd by herd: the last parent is the likeliest.
    if (lastParent_ >= 0 && parents_[static_cast<size_t>(lastParent_)].transform == parent)
        return parents_[static_cast<size_t>(lastParent_)];
    auto [it, added] = parentIndex_.try_emplace(parent, static_cast<int>(parents_.size()));
    lastParent_ = it->second;
    if (!added) return parents_[static_cast<size_t>(lastParent_)];
    Parent& p = parents_.emplace_back();
    p.transform = parent;
    p.fixed = true;
    p.chainBegin = static_cast<int>(chain_.size());
    for (const Transform* up = parent; up; up = up->parent()) {
        chain_.push_back(up);
        if (agentObjects_.count(up)) p.fixed = false;
    }
    p.chainEnd = static_cast<int>(chain_.size());
    if (p.fixed)
        p.world = parent->LocalToWorld();
    else
        nested_ = true;
    return p;
}

Vec3 NavAgentPoses::Position(const Transform& t) {
    if (!t.parent()) return t.localPosition;
    const Parent& p = ParentOf(t);
    if (!p.fixed) return t.position();
    return Vec3(p.world * Vec4(t.localPosition, 1.0f));
}

Quat NavAgentPoses::Rotation(const Transform& t) {
    if (!t.parent()) return t.localRotation;
    const Parent& p = ParentOf(t);
    if (!p.fixed) return t.rotation();
    Quat q = t.localRotation;
    for (int i = p.chainBegin; i < p.chainEnd; ++i) q = chain_[static_cast<size_t>(i)]->localRotation * q;
    return q;
}

void NavAgentPoses::SetPosition(Transform& t, Vec3 world) {
    if (!t.parent()) {
        t.SetPosition(world);
        return;
    }
    Parent& p = ParentOf(t);
    if (!p.fixed) {
        t.SetPosition(world);
        return;
    }
    if (!p.hasInverse) {
        p.inverse = glm::inverse(p.world);
        p.hasInverse = true;
    }
    t.localPosition = Vec3(p.inverse * Vec4(world, 1.0f));
}

void NavAgentPoses::SetRotation(Transform& t, Quat world) {
    if (!t.parent()) {
        t.SetRotation(world);
        return;
    }
    Parent& p = ParentOf(t);
    if (!p.fixed) {
        t.SetRotation(world);
        return;
    }
    if (!p.hasInverseRotation) {
        p.inverseRotation = glm::inverse(p.transform->rotation());
        p.hasInverseRotation = true;
    }
    t.localRotation = glm::normalize(p.inverseRotation * world);
}

}  // namespace ember

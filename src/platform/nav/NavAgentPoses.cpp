/*
 * Turns agents' local poses into world ones and back through matrices cached per distinct parent.
 * BeginStep empties the cache, Find fills it and hands out an index, and the reads and writes take
 * that index, which holds only until the next BeginStep. Roots, and parents with an agent's object
 * on their chain, go through Transform instead.
 */
#include "platform/nav/NavAgentPoses.h"

#include "platform/scene/Transform.h"

namespace ember {

void NavAgentPoses::AddAgentObject(const Transform& t) {
    // Counts an object once, as it goes from one agent to two; a third changes nothing.
    // RemoveAgentObject reverses this from two to one.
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

int NavAgentPoses::Find(const Transform& t) {
    const Transform* parent = t.parent();
    if (!parent) return -1;
    // Agents come mostly herd by herd: the last parent is the likeliest.
    if (lastParent_ >= 0 && parents_[static_cast<size_t>(lastParent_)].transform == parent)
        return lastParent_;
    auto [it, added] = parentIndex_.try_emplace(parent, static_cast<int>(parents_.size()));
    lastParent_ = it->second;
    if (!added) return lastParent_;
    Parent& p = parents_.emplace_back();
    p.transform = parent;
    p.fixed = true;
    // Each parent owns a contiguous slice of chain_, kept as indices because the vector may
    // reallocate as later parents are added.
    p.chainBegin = static_cast<int>(chain_.size());
    for (const Transform* up = parent; up; up = up->parent()) {
        chain_.push_back(up);
        // Decided once per step, so agents' objects must be registered before Find first meets
        // their parent.
        if (agentObjects_.count(up)) p.fixed = false;
    }
    p.chainEnd = static_cast<int>(chain_.size());
    if (p.fixed) {
        // As Transform works them out: LocalToWorld, WorldToLocal, parentRotationInverse.
        p.world = parent->LocalToWorld();
        p.inverse = glm::inverse(p.world);
        p.inverseRotation = glm::inverse(parent->rotation());
    } else {
        nested_ = true;
    }
    return lastParent_;
}

Vec3 NavAgentPoses::Position(const Transform& t, int parent) const {
    if (parent < 0) return t.position();
    const Parent& p = parents_[static_cast<size_t>(parent)];
    if (!p.fixed) return t.position();
    return Vec3(p.world * Vec4(t.localPosition, 1.0f));
}

Quat NavAgentPoses::Rotation(const Transform& t, int parent) const {
    if (parent < 0) return t.rotation();
    const Parent& p = parents_[static_cast<size_t>(parent)];
    if (!p.fixed) return t.rotation();
    Quat q = t.localRotation;
    // Runs from the parent up to the root, each ancestor multiplying on the left: root * ... *
    // parent * local.
    for (int i = p.chainBegin; i < p.chainEnd; ++i) q = chain_[static_cast<size_t>(i)]->localRotation * q;
    return q;
}

void NavAgentPoses::SetPosition(Transform& t, int parent, Vec3 world) const {
    if (parent < 0 || !parents_[static_cast<size_t>(parent)].fixed) {
        t.SetPosition(world);
        return;
    }
    t.localPosition = Vec3(parents_[static_cast<size_t>(parent)].inverse * Vec4(world, 1.0f));
}

void NavAgentPoses::SetRotation(Transform& t, int parent, Quat world) const {
    if (parent < 0 || !parents_[static_cast<size_t>(parent)].fixed) {
        t.SetRotation(world);
        return;
    }
    // Normalized so rounding errors do not build up in the stored rotation over repeated writes.
    t.localRotation = glm::normalize(parents_[static_cast<size_t>(parent)].inverseRotation * world);
}

}  // namespace ember

#pragma once
// World positions and rotations of the agents' objects for one navigation step, read and written
// with the very arithmetic Transform uses (so to the last bit the same numbers), but with what
// each parent chain adds worked out once per parent rather than once per agent and per read:
// a herd's hogs share one parent. During the step only agents' own transforms are written, so a
// parent's pose holds for the whole step unless an agent's object is the parent or above it;
// such chains are read afresh every time, as is everything of a root object.
#include <unordered_map>
#include <vector>

#include "platform/math/Math.h"

namespace ember {

class Transform;

class NavAgentPoses {
  public:
    // Objects that hold an agent, counted (an object may hold two).
    void AddAgentObject(const Transform& t);
    void RemoveAgentObject(const Transform& t);

    // Forgets every parent's pose: at the start of a step, before any is read.
    void BeginStep();

    Vec3 Position(const Transform& t);
    Quat Rotation(const Transform& t);
    void SetPosition(Transform& t, Vec3 world);
    void SetRotation(Transform& t, Quat world);

    // Whether, as far as read this step, each agent's object is its own and has no agent above
    // it: then writing one agent's pose moves no other, and agents may be written in any order.
    bool independent() const { return shared_ == 0 && !nested_; }

  private:
    struct Parent {
        const Transform* transform = nullptr;
        bool fixed = false;  // no agent's object on the chain
        bool hasInverse = false;
        bool hasInverseRotation = false;
        Mat4 world{1.0f};
        Mat4 inverse{1.0f};
        Quat inverseRotation{1, 0, 0, 0};
        int chainBegin = 0, chainEnd = 0;  // the chain from the parent up, in chain_
    };

    // The entry for `t`'s parent (t must have one), filled on first use this step.
    Parent& ParentOf(const Transform& t);

    std::unordered_map<const Transform*, int> agentObjects_;
    int shared_ = 0;  // objects holding more than one agent
    bool nested_ = false;
    std::vector<Parent> parents_;
    std::unordered_map<const Transform*, int> parentIndex_;
    int lastParent_ = -1;
    std::vector<const Transform*> chain_;
};

}  // namespace ember

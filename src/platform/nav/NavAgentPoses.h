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

    // The entry for `t`'s parent, worked out in full on first use this step; -1 for a root.
    int Find(const Transform& t);

    // Read and write an agent's object `t` through the entry Find gave for it. These change no
    // entry, so once every agent's was found, different agents' objects may be read and
    // written on different threads at the same time (where independent()).
    Vec3 Position(const Transform& t, int parent) const;
    Quat Rotation(const Transform& t, int parent) const;
    void SetPosition(Transform& t, int parent, Vec3 world) const;
    void SetRotation(Transform& t, int parent, Quat world) const;

    Vec3 Position(const Transform& t) { return Position(t, Find(t)); }
    Quat Rotation(const Transform& t) { return Rotation(t, Find(t)); }
    void SetPosition(Transform& t, Vec3 world) { SetPosition(t, Find(t), world); }
    void SetRotation(Transform& t, Quat world) { SetRotation(t, Find(t), world); }

    // Whether, as far as found this step, each agent's object is its own and has no agent above
    // it: then writing one agent's pose moves no other, and agents may be written in any order.
    bool independent() const { return shared_ == 0 && !nested_; }

  private:
    struct Parent {
        const Transform* transform = nullptr;
        bool fixed = false;  // no agent's object on the chain
        Mat4 world{1.0f};
        Mat4 inverse{1.0f};
        Quat inverseRotation{1, 0, 0, 0};
        int chainBegin = 0, chainEnd = 0;  // the chain from the parent up, in chain_
    };

    std::unordered_map<const Transform*, int> agentObjects_;
    int shared_ = 0;  // objects holding more than one agent
    bool nested_ = false;
    std::vector<Parent> parents_;
    std::unordered_map<const Transform*, int> parentIndex_;
    int lastParent_ = -1;
    std::vector<const Transform*> chain_;
};

}  // namespace ember

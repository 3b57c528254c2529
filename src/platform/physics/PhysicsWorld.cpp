#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstdint>

#include "platform/math/Prefetch.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsDebugView.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/sceneio/Settings.h"

namespace ember {

namespace {

// An object's world pose composed along its parents, and a fingerprint of that parent chain so
// that re-parenting is noticed.
struct ObjectPose {
    ColliderPose pose;
    std::uint64_t chain = 0;
};

constexpr std::uint64_t kRootChain = 1469598103934665603ull;  // the fingerprint of no parents

std::uint64_t Chained(std::uint64_t chain, const Transform* parent) {
    return (chain ^ std::uint64_t(reinterpret_cast<std::uintptr_t>(parent))) * 1099511628211ull;
}

ObjectPose PoseOf(const GameObject& object) {
    const Transform& t = object.transform();
    ObjectPose out;
    Vec3 p = t.localPosition;
    Quat q = t.localRotation;
    Vec3 s = t.localScale;
    std::uint64_t chain = kRootChain;
    for (const Transform* a = t.parent(); a; a = a->parent()) {
        p = a->localPosition + a->localRotation * (a->localScale * p);
        q = a->localRotation * q;
        s = a->localScale * s;
        chain = Chained(chain, a);
    }
    out.pose = {p, q, s};
    out.chain = chain;
    return out;
}

// Only the scale part of PoseOf, and the chain: all a collider riding its own object's body
// needs to see that nothing changed.
bool SameScaleAndChain(const GameObject& object, Vec3 scale, std::uint64_t chain) {
    const Transform& t = object.transform();
    Vec3 s = t.localScale;
    std::uint64_t c = kRootChain;
    for (const Transform* a = t.parent(); a; a = a->parent()) {
        s = a->localScale * s;
        c = Chained(c, a);
    }
    return s == scale && c == chain;
}

std::uint64_t Key(BodyId id) {
    return (std::uint64_t(id.index) << 32) | id.generation;
}

}  // namespace

// Takes an item out of a list that it knows its own place in, moving the last item into the gap.
template <class T>
void PhysicsWorld::SwapRemove(std::vector<T*>& list, T& item) {
    if (item.slot_ >= 0 && item.slot_ < int(list.size()) && list[item.slot_] == &item) {
        list[item.slot_] = list.back();
        list[item.slot_]->slot_ = item.slot_;
        list.pop_back();
    }
    item.slot_ = -1;
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    ApplySettings();
    space_.SetTriggerListener([this](const TriggerEvent& e) { OnTrigger(e); });
}

PhysicsWorld::~PhysicsWorld() {
    space_.SetTriggerListener(nullptr);
    for (Collider* c : known_) {
        c->system_ = nullptr;
        c->id_ = {};
        c->moverId_ = {};
        c->on_ = false;
        c->slot_ = -1;
    }
    for (Rigidbody* b : bodies_) {
        b->system_ = nullptr;
        b->body_ = {};
        b->slot_ = -1;
    }
}

void PhysicsWorld::ApplySettings() {
    PhysicsLayers layers = PhysicsLayers::FromSettings(Settings::Active());
    if (!(layers == space_.Layers())) space_.SetLayers(layers);
}

void PhysicsWorld::OnSceneLoaded() {
    ApplySettings();
}

std::vector<PhysicsDebugLine> PhysicsWorld::DebugLines() const {
    std::vector<PhysicsDebugLine> lines;
    PhysicsDebugView::Build(space_, lines);
    return lines;
}

Collider* PhysicsWorld::ColliderOf(ColliderId id) const {
    return reinterpret_cast<Collider*>(static_cast<std::uintptr_t>(space_.UserData(id)));
}

Rigidbody* PhysicsWorld::RigidbodyOf(BodyId id) const {
    auto it = rigidbodies_.find(Key(id));
    return it == rigidbodies_.end() ? nullptr : it->second;
}

BodyId PhysicsWorld::OwnerBody(const GameObject& object) const {
    for (const GameObject* o = &object; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        auto it = owners_.find(o);
        if (it != owners_.end()) return it->second;
    }
    return {};
}

bool PhysicsWorld::StillThere(const Collider& c, ObjectId id) const {
    return world_.FindLive(id) == &c && c.id_.IsValid();
}

// ---- colliders

void PhysicsWorld::Enable(Collider& c) {
    c.system_ = this;
    known_.insert(&c);
    if (!c.id_.IsValid()) {
        c.slot_ = int(colliders_.size());
        colliders_.push_back(&c);
        c.on_ = true;
        if (c.IsCharacterController())
            CreateMover(static_cast<CharacterController&>(c));
        else
            CreateCollider(c);
        return;
    }
    if (c.on_) return;
    c.on_ = true;
    // It may have been moved or changed while off: catch up before it is seen again.
    if (c.IsCharacterController())
        SyncMover(static_cast<CharacterController&>(c));
    else
        SyncCollider(c);
    if (c.id_.IsValid()) space_.SetColliderEnabled(c.id_, true);
}

void PhysicsWorld::Disable(Collider& c) {
    if (!c.on_) return;
    c.on_ = false;
    space_.SetColliderEnabled(c.id_, false);
}

void PhysicsWorld::Remove(Collider& c) {
    if (!c.id_.IsValid()) return;
    SwapRemove(colliders_, c);
    c.on_ = false;
    ColliderId id = c.id_;
    c.id_ = {};
    if (c.moverId_.IsValid()) {
        // Also reached from the collider's destructor, when the controller part is gone: only
        // the base's own fields and the object are used here.
        movers_.erase(std::remove(movers_.begin(), movers_.end(), &c), movers_.end());
        GameObject& object = c.gameObject();
        auto it = owners_.find(&object);
        if (it != owners_.end() && it->second == space_.MoverBody(c.moverId_)) owners_.erase(it);
        ++epoch_;
        MoverId mover = c.moverId_;
        c.moverId_ = {};
        space_.DestroyMover(mover);
        ReattachBelow(object);
    } else {
        space_.DestroyCollider(id);
    }
}

void PhysicsWorld::Forget(Collider& c) {
    Remove(c);
    known_.erase(&c);
    c.system_ = nullptr;
    if (delivering_ > 0) freed_.push_back(c.Id());
}

void PhysicsWorld::CreateCollider(Collider& c) {
    GameObject& object = c.gameObject();
    ObjectPose op = PoseOf(object);
    ColliderDesc d;
    d.shape = c.LocalShape();
    d.pose = op.pose;
    d.isTrigger = c.settings.isTrigger;
    d.layer = object.layer();
    d.body = OwnerBody(object);
    d.userData = reinterpret_cast<std::uintptr_t>(&c);
    c.pushed_ = c.settings;
    c.layer_ = d.layer;
    c.body_ = d.body;
    c.chain_ = op.chain;
    c.epoch_ = epoch_;
    c.staticPose_ = op.pose;
    c.staticPosed_ = !d.body.IsValid();
    c.onOwnBody_ = false;
    c.id_ = space_.CreateCollider(d);
}

void PhysicsWorld::CreateMover(CharacterController& c) {
    GameObject& object = c.gameObject();
    ObjectPose op = PoseOf(object);
    // The controller's own settings, placed and keyed for its object.
    MoverDesc d = c.mover;
    d.position = op.pose.position;
    d.layer = object.layer();
    d.enabled = true;
    d.userData = reinterpret_cast<std::uintptr_t>(&c);
    c.moverId_ = space_.CreateMover(d);
    c.id_ = space_.MoverCollider(c.moverId_);
    space_.SetMoverRotation(c.moverId_, op.pose.rotation);
    c.layer_ = d.layer;
    c.body_ = space_.MoverBody(c.moverId_);
    c.writtenPosition_ = op.pose.position;
    c.writtenRotation_ = op.pose.rotation;
    c.pushedMover_ = c.mover;
    movers_.push_back(&c);
    owners_[&object] = c.body_;
    ++epoch_;
    ReattachBelow(object);
}

void PhysicsWorld::SyncOwner(Collider& c) {
    c.epoch_ = epoch_;
    BodyId owner = OwnerBody(c.gameObject());
    if (owner == c.body_) return;
    c.body_ = owner;
    c.staticPosed_ = false;
    c.onOwnBody_ = false;
    space_.AttachCollider(c.id_, owner);
}

// Colliders on and below `object` look for their body again (one came or went).
void PhysicsWorld::ReattachBelow(GameObject& object) {
    std::vector<std::pair<ObjectId, Collider*>> found;
    for (Collider* c : object.GetComponentsInChildren<Collider>(true))
        if (c->system_ == this && c->id_.IsValid() && !c->IsCharacterController())
            found.push_back({c->Id(), c});
    for (auto& [id, c] : found)
        if (StillThere(*c, id)) SyncOwner(*c);
}

// Most colliders are trigger volumes and scenery that never move. One standing alone whose
// object, settings and layer are as they were last handed over has nothing to hand over, and
// a step finds that out from its own fields and its object's.
//
// A collider riding the rigid body of its own object (a crate, a walking animal) is as handed
// over too when its settings, layer, scale and parents are: its place is its body's, which
// the body's own sync has brought along already, and its offset from it stays none.
//
// A body coming or going (meat spilling from a hog gets one) changes the epoch, but needs no
// look at every collider: the ones it concerns, on and below its object, looked for their body
// again right then (ReattachBelow), and one moved under another body changes its parent chain.
bool PhysicsWorld::AsHandedOver(const Collider& c) const {
    if (!(c.staticPosed_ || c.onOwnBody_) || !(c.settings == c.pushed_)) return false;
    const GameObject& object = c.gameObject();
    if (object.layer() != c.layer_) return false;
    if (c.onOwnBody_) return SameScaleAndChain(object, c.staticPose_.scale, c.chain_);
    const Transform& t = object.transform();
    if (!t.parent())  // the object's own values are its pose
        return c.chain_ == kRootChain && t.localPosition == c.staticPose_.position &&
               t.localRotation == c.staticPose_.rotation && t.localScale == c.staticPose_.scale;
    const ObjectPose op = PoseOf(object);
    return op.chain == c.chain_ && op.pose == c.staticPose_;
}

void PhysicsWorld::SyncCollider(Collider& c) {
    if (!c.id_.IsValid()) return;
    GameObject& object = c.gameObject();
    const ObjectPose op = PoseOf(object);
    // Settings game code changed since the last hand-over. The shape goes first, so that the pose
    // below places the new one; the space leaves alone what did not change.
    bool changed = !(c.settings == c.pushed_);
    if (changed) {
        c.pushed_.shape = c.LocalShape();
        space_.SetColliderShape(c.id_, c.pushed_.shape);
    }
    space_.SetColliderPose(c.id_, op.pose);
    c.staticPose_ = op.pose;
    c.staticPosed_ = !c.body_.IsValid();
    c.onOwnBody_ = false;
    // The changes below can end trigger pairs, and the exits run game code at once.
    const ObjectId self = c.Id();
    if (op.chain != c.chain_ || c.epoch_ != epoch_) {
        c.chain_ = op.chain;
        SyncOwner(c);
        if (!StillThere(c, self)) return;
        changed = !(c.settings == c.pushed_);  // the exits may have changed it
    }
    if (changed) {
        const ColliderShape handed = c.pushed_.shape;  // a shape changed since goes over next step
        c.pushed_ = c.settings;
        c.pushed_.shape = handed;
        space_.SetColliderTrigger(c.id_, c.settings.isTrigger);
        if (!StillThere(c, self)) return;
    }
    if (object.layer() != c.layer_) {
        c.layer_ = object.layer();
        space_.SetColliderLayer(c.id_, c.layer_);
        if (!StillThere(c, self)) return;
    }
    c.onOwnBody_ = RidesOwnBody(c);
}

// Whether the collider moves with a rigid body on its own object, handed over with that body's
// pose, so that nothing but its scale or parents can move it relative to the body.
bool PhysicsWorld::RidesOwnBody(const Collider& c) const {
    if (!c.body_.IsValid() || !(c.settings == c.pushed_)) return false;
    auto it = owners_.find(&c.gameObject());
    return it != owners_.end() && it->second == c.body_ && RigidbodyOf(c.body_) != nullptr;
}

void PhysicsWorld::SyncMover(CharacterController& c) {
    if (!c.moverId_.IsValid()) return;
    GameObject& object = c.gameObject();
    const ObjectPose op = PoseOf(object);
    if (op.pose.position != c.writtenPosition_) {
        space_.SetMoverPosition(c.moverId_, op.pose.position);
        c.writtenPosition_ = op.pose.position;
    }
    if (op.pose.rotation != c.writtenRotation_) {
        space_.SetMoverRotation(c.moverId_, op.pose.rotation);
        c.writtenRotation_ = op.pose.rotation;
    }
    if (!(c.mover == c.pushedMover_)) {
        const MoverDesc& m = c.mover;
        const MoverDesc& was = c.pushedMover_;
        // The space leaves an unchanged capsule alone. Its setters clamp what they are given while
        // creation takes values as they come, so a value is only handed over again if it changed.
        space_.SetMoverShape(c.moverId_, m.center, m.radius, m.height);
        if (m.stepOffset != was.stepOffset) space_.SetMoverStepOffset(c.moverId_, m.stepOffset);
        if (m.slopeLimit != was.slopeLimit) space_.SetMoverSlopeLimit(c.moverId_, m.slopeLimit);
        if (m.skinWidth != was.skinWidth) space_.SetMoverSkinWidth(c.moverId_, m.skinWidth);
        c.pushedMover_ = m;
    }
    if (object.layer() != c.layer_) {
        c.layer_ = object.layer();
        space_.SetColliderLayer(c.id_, c.layer_);
    }
}

CollisionFlags PhysicsWorld::Move(CharacterController& c, Vec3 motion) {
    if (!c.moverId_.IsValid()) return CollisionNone;
    const ObjectId self = c.Id();
    SyncMover(c);
    if (!StillThere(c, self)) return CollisionNone;
    const Vec3 before = space_.MoverPosition(c.moverId_);
    c.flags_ = space_.Move(c.moverId_, motion);
    const Vec3 after = space_.MoverPosition(c.moverId_);
    c.transform().SetPosition(after);
    c.writtenPosition_ = PoseOf(c.gameObject()).pose.position;
    const float dt = world_.clock().inFixedStep ? world_.clock().fixedDeltaTime : world_.clock().deltaTime;
    c.velocity_ = dt > 0 ? (after - before) / dt : Vec3(0);
    return c.flags_;
}

// ---- bodies

void PhysicsWorld::Add(Rigidbody& b) {
    b.system_ = this;
    if (b.body_.IsValid()) return;
    GameObject& object = b.gameObject();
    ObjectPose op = PoseOf(object);
    const RigidbodySettings& s = b.settings;
    BodyDesc d;
    d.type = s.isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
    d.mass = s.mass;
    d.useGravity = s.useGravity;
    d.drag = s.drag;
    d.angularDrag = s.angularDrag;
    d.position = op.pose.position;
    d.rotation = op.pose.rotation;
    b.body_ = space_.CreateBody(d);
    b.pushed_ = s;
    b.writtenPosition_ = op.pose.position;
    b.writtenRotation_ = op.pose.rotation;
    b.simulatedPosition_ = space_.BodyPosition(b.body_);
    b.simulatedRotation_ = space_.BodyRotation(b.body_);
    b.slot_ = int(bodies_.size());
    bodies_.push_back(&b);
    rigidbodies_[Key(b.body_)] = &b;
    owners_[&object] = b.body_;
    ++epoch_;
    ReattachBelow(object);
}

void PhysicsWorld::Remove(Rigidbody& b) {
    b.system_ = nullptr;
    if (!b.body_.IsValid()) return;
    SwapRemove(bodies_, b);
    BodyId body = b.body_;
    b.body_ = {};
    rigidbodies_.erase(Key(body));
    GameObject& object = b.gameObject();
    auto it = owners_.find(&object);
    if (it != owners_.end() && it->second == body) owners_.erase(it);
    ++epoch_;
    space_.DestroyBody(body);  // its colliders stay, static for now
    ReattachBelow(object);
}

void PhysicsWorld::SyncBody(Rigidbody& b) {
    if (!b.body_.IsValid()) return;
    const ObjectPose op = PoseOf(b.gameObject());
    if (op.pose.position != b.writtenPosition_ || op.pose.rotation != b.writtenRotation_) {
        // Moved by someone else: a kinematic body follows, a dynamic one is put there.
        space_.SetBodyPose(b.body_, op.pose.position, op.pose.rotation);
        b.writtenPosition_ = op.pose.position;
        b.writtenRotation_ = op.pose.rotation;
        b.simulatedPosition_ = space_.BodyPosition(b.body_);
        b.simulatedRotation_ = space_.BodyRotation(b.body_);
    }
    if (!(b.settings == b.pushed_)) {
        b.pushed_ = b.settings;
        const RigidbodySettings& s = b.settings;
        // The space leaves what did not change alone.
        space_.SetBodyKinematic(b.body_, s.isKinematic);
        space_.SetBodyMass(b.body_, s.mass);
        space_.SetBodyUseGravity(b.body_, s.useGravity);
        space_.SetBodyDamping(b.body_, s.drag, s.angularDrag);
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* b : bodies_) {
        if (b->pushed_.isKinematic) continue;
        const Vec3 p = space_.BodyPosition(b->body_);
        const Quat q = space_.BodyRotation(b->body_);
        if (p == b->simulatedPosition_ && q == b->simulatedRotation_) continue;
        b->simulatedPosition_ = p;
        b->simulatedRotation_ = q;
        b->transform().SetPositionAndRotation(p, q);
        const ObjectPose op = PoseOf(b->gameObject());
        b->writtenPosition_ = op.pose.position;
        b->writtenRotation_ = op.pose.rotation;
    }
}

// ---- the step

// Components and their objects lie all over memory, and for most of them the few reads that
// show nothing changed are the whole job: those a few items on in the list are asked for early,
// the component first, its object once the component is in, and its parent once the object is.
template <class T>
void PhysicsWorld::AskAhead(const std::vector<T*>& list, std::size_t i) {
    constexpr std::size_t kFar = 24, kMid = 16, kNear = 8;
    if (i + kFar < list.size()) PrefetchRange(list[i + kFar], sizeof(T));
    if (i + kMid < list.size()) PrefetchRange(&list[i + kMid]->gameObject(), sizeof(GameObject));
    if (i + kNear < list.size())
        if (const Transform* parent = list[i + kNear]->gameObject().transform().parent())
            PrefetchRange(&parent->gameObject(), sizeof(GameObject));
}

void PhysicsWorld::Sync() {
    // Bodies and movers first: colliders carried by them are placed relative to them.
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        AskAhead(bodies_, i);
        SyncBody(*bodies_[i]);
    }
    for (std::size_t i = 0; i < movers_.size(); ++i)
        if (movers_[i]->on_) SyncMover(static_cast<CharacterController&>(*movers_[i]));
    // The list's length is read afresh each time round: a sync can end trigger pairs, and the
    // exits' game code can add or remove colliders.
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        AskAhead(colliders_, i);
        Collider* c = colliders_[i];
        if (c->on_ && !AsHandedOver(*c) && !c->IsCharacterController()) SyncCollider(*c);
    }
}

void PhysicsWorld::FixedStep(float fixedDeltaTime) {
    Sync();
    space_.Simulate(fixedDeltaTime);
    WriteBack();
    space_.UpdateTriggers();
}

// ---- trigger calls

bool PhysicsWorld::Freed(ObjectId id) const {
    return std::find(freed_.begin(), freed_.end(), id) != freed_.end();
}

// Calls the handler for `phase` on every behaviour of self's object, as they were when the
// call began. Stops if either collider is freed meanwhile; false then.
bool PhysicsWorld::CallSide(Collider& self, Collider& other, TriggerPhase phase) {
    const ObjectId selfId = self.Id(), otherId = other.Id();
    // The behaviours go on a stack shared by nested calls, read by index since it may grow.
    const std::size_t base = callees_.size();
    const TriggerHandler handler = phase == TriggerPhase::Enter  ? TriggerHandler::Enter
                                   : phase == TriggerPhase::Stay ? TriggerHandler::Stay
                                                                 : TriggerHandler::Exit;
    for (const auto& component : self.gameObject().Components()) {
        if (!component->IsBehaviour() || component->IsDestroyed()) continue;
        auto* b = static_cast<Behaviour*>(component.get());
        if (b->HandlesTrigger(handler)) callees_.push_back({b->Id(), b});
    }
    const std::size_t end = callees_.size();
    bool intact = true;
    for (std::size_t i = base; i < end; ++i) {
        if (Freed(selfId) || Freed(otherId)) {
            intact = false;
            break;
        }
        const auto [id, b] = callees_[i];
        if (world_.FindLive(id) != b) continue;
        switch (phase) {
            case TriggerPhase::Enter:
                b->OnTriggerEnter(other);
                break;
            case TriggerPhase::Stay:
                b->OnTriggerStay(other);
                break;
            case TriggerPhase::Exit:
                b->OnTriggerExit(other);
                break;
        }
    }
    callees_.resize(base);
    return intact && !Freed(selfId) && !Freed(otherId);
}

void PhysicsWorld::CallExit(const PairKey& key, Collider& a, Collider& b) {
    const std::uint8_t sides = entered_.Take(key);
    if (sides == 0) return;
    bool go = true;
    if (sides & kFirstSide) go = CallSide(a, b, TriggerPhase::Exit);
    if (go && (sides & kSecondSide)) CallSide(b, a, TriggerPhase::Exit);
}

// An Enter or Stay goes to the first side's behaviours, then the second's. If the pair ends
// while that is under way (a handler disabled or destroyed one of the two), the side being
// called finishes, the other is skipped, and the exit follows to every side that entered.
void PhysicsWorld::OnTrigger(const TriggerEvent& e) {
    Collider* a = ColliderOf(e.first);
    Collider* b = ColliderOf(e.second);
    if (!a || !b) return;
    const PairKey key{e.first, e.second};
    if (e.phase == TriggerPhase::Exit) {
        for (InFlight& f : inFlight_)
            if (f.key == key) {
                f.ended = true;
                return;
            }
    }
    ++delivering_;
    if (e.phase == TriggerPhase::Exit) {
        CallExit(key, *a, *b);
    } else {
        std::uint8_t sides = kFirstSide | kSecondSide;
        if (e.phase == TriggerPhase::Enter)
            entered_.Set(key, kFirstSide);
        else
            sides = entered_.Get(key);
        const std::size_t slot = inFlight_.size();
        inFlight_.push_back({key, false});
        bool go = true;
        if (sides & kFirstSide) go = CallSide(*a, *b, e.phase);
        if (go && !inFlight_[slot].ended && (sides & kSecondSide)) {
            if (e.phase == TriggerPhase::Enter) entered_.Add(key, kSecondSide);
            go = CallSide(*b, *a, e.phase);
        }
        const bool ended = inFlight_[slot].ended;
        inFlight_.pop_back();
        if (ended) {
            if (go) {
                CallExit(key, *a, *b);
            } else {
                entered_.Take(key);
            }
        }
    }
    if (--delivering_ == 0) freed_.clear();
}

}  // namespace ember

/*
 * Owns the objects, routines, tweens and systems of one running game and drives them a frame at a
 * time. A new object gets a slot in the object table, its behaviours are woken and enabled once it
 * is active, and RunStarts starts them later. Step runs the phases in a fixed order, calling
 * behaviour handlers from per-phase lists that follow the scene order. Destroy unlinks an object
 * at once but leaves freeing to the end of the frame, so a handler may destroy its own object.
 * Handlers can change the hierarchy, so walks around them go by index, copy or id.
 */
#include "platform/scene/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "platform/log/Log.h"
#include "platform/math/StateHasher.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Behaviour.h"
#include "platform/tween/TweenService.h"

namespace ember {

World* World::current_ = nullptr;

Object* FindLiveObject(ObjectId id) {
    // Uses CurrentOrNull, so a Ref read when no world exists gives null instead of failing the
    // assert in Current.
    World* w = World::CurrentOrNull();
    return w ? w->FindLive(id) : nullptr;
}

World::World(std::uint64_t seed) : random_(seed), tweens_(std::make_unique<TweenService>(*this)) {
    assert(current_ == nullptr && "one world at a time");
    current_ = this;
}

World::~World() {
    // Tear down as a scene unload would, without handlers running into a half-freed world.
    routines_.StopAll();
    tweens_->KillAll();
    // While this count is above zero ActivateTree and DeactivateTree return at once, so nothing
    // below can wake or disable a behaviour through them.
    ++lifecycleSuspended_;
    for (auto& o : objects_) o->destroyed_ = true;
    systems_.clear();
    systemsByType_.clear();
    pendingFreeComponents_.clear();
    pendingFree_.clear();
    roots_.clear();
    objects_.clear();
    // Cleared last, so destructors running above can still reach the world through Current and
    // FindLiveObject.
    if (current_ == this) current_ = nullptr;
}

World& World::Current() {
    assert(current_ && "no world");
    return *current_;
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject* World::NewObject(std::string name) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    raw->worldSlot_ = static_cast<std::uint32_t>(objects_.size());
    objects_.push_back(std::move(object));
    Register(raw);
    return raw;
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    GameObject* o = NewObject(std::move(name));
    roots_.push_back(o);  // with no behaviour yet it takes no place in the scene order
    // The object must be in roots_ first, because SetParent moves a parentless one out of there.
    // If SetParent refuses a destroyed parent, the object stays a root.
    if (parent) o->transform().SetParent(parent, false);
    return o;
}

void World::MakeTemplate(GameObject* root) {
    if (root->activeInHierarchy()) DeactivateTree(*root);
    if (!root->transform().parent()) RemoveFromRoots(root);
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->template_ = true;
        o->keepOnLoad_ = true;
        for (GameObject* c : o->transform().Children()) stack.push_back(c);
    }
    OrderChanged();
}

void World::RemoveFromRoots(GameObject* object) {
    auto it = std::find(roots_.begin(), roots_.end(), object);
    if (it != roots_.end()) roots_.erase(it);
}

void World::OnComponentAttached(GameObject& owner, Component& c) {
    Register(&c);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnComponentAttached(c);
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (b) {
        // The handlers its class overrides; a class without a type of its own may override any.
        const TypeInfo& type = b->Type();
        bool ownType = type.cppType && *type.cppType == typeid(*b);
        b->framePhases_ = ownType ? type.framePhases : kAllFramePhases;
        b->triggerHandlers_ = ownType ? type.triggerHandlers : kAllTriggerHandlers;
        c.behaviour_ = true;
        // Only a behaviour with a per-frame handler needs a place in the scene order: a body or
        // a collider added to an object moves nobody's place.
        if (b->framePhases_ != 0) {
            CountPhased(&owner, 1);
            OrderChanged();
        }
    }
    // Instantiate raises this count while it clones and wakes the behaviours later through
    // ActivateTree, once references are remapped.
    if (lifecycleSuspended_ > 0) return;
    if (b && owner.activeInHierarchy()) {
        b->awoken_ = true;
        b->Awake();
        // Awake may have disabled, destroyed, deactivated or already enabled the behaviour, so
        // each condition is tested again.
        if (b->enabled_ && !b->IsDestroyed() && owner.activeInHierarchy() && !b->live_) EnableBehaviour(*b);
    }
}

void World::OnLayerChanged(GameObject& object) {
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnLayerChanged(object);
}

void World::EnableBehaviour(Behaviour& b) {
    if (!b.awoken_) {
        b.awoken_ = true;
        b.Awake();
        if (!b.enabled_ || b.IsDestroyed() || !b.gameObject().activeInHierarchy()) return;
    }
    if (b.live_) return;
    b.live_ = true;
    b.OnEnable();
    QueueStart(b);
    BecameDue(b);
}

void World::DisableBehaviour(Behaviour& b) {
    if (!b.live_) return;
    // Cleared before OnDisable, so a nested call from that handler returns at the check above.
    b.live_ = false;
    if (b.listedIn_ != 0) {
        fixedUpdates_.MarkStale();
        updates_.MarkStale();
        lateUpdates_.MarkStale();
    }
    b.OnDisable();
}

// Puts a behaviour into the phase lists without a fresh walk. It is called after both OnEnable and
// Start, as either may be the last condition to come true: the first enable finds started_ false
// and does nothing, the Start that follows adds it, and a later re-enable adds it at once. Its
// order number must come from the latest walk, or its place among the others would be outdated.
void World::BecameDue(Behaviour& b) {
    if (!b.live_ || !b.started_ || b.orderWalk_ != orderWalk_) return;  // the next walk lists it
    for (BehaviourPhaseList* list : {&fixedUpdates_, &updates_, &lateUpdates_}) {
        std::uint8_t bit = list->bit();
        if (!(b.framePhases_ & bit) || (b.listedIn_ & bit)) continue;
        // While the scene order is out of date every list is rebuilt before it next runs; a
        // running list goes on in the order it started with.
        if (!orderDirty_ || list->running()) list->Join(b);
    }
}

void World::QueueStart(Behaviour& b) {
    // The startQueued_ flag keeps a behaviour that is toggled off and on before its start from
    // being queued twice.
    if (b.started_ || b.startQueued_) return;
    b.startQueued_ = true;
    startQueue_.push_back({b.Id(), &b});
}

// Wakes and enables this object's behaviours in component order, then goes down into the children
// that are active themselves. A handler may destroy or deactivate the object, so the walk checks
// after each one and stops if that happened. Behaviours already awake or live skip those handlers,
// so a second call on an active tree does not repeat them.
void World::ActivateTree(GameObject& object) {
    if (lifecycleSuspended_ > 0 || !object.activeInHierarchy()) return;
    ObjectId id = object.Id();
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(object.components_[i].get());
        if (!b || b->IsDestroyed()) continue;
        if (!b->awoken_) {
            b->awoken_ = true;
            b->Awake();
        }
        // Find goes first: it compares only the address, without reading an object that
        // DestroyImmediate may have freed.
        if (table_.Find(id) != &object || !object.activeInHierarchy()) return;
        if (b->enabled_ && !b->live_ && !b->IsDestroyed()) {
            b->live_ = true;
            b->OnEnable();
            QueueStart(*b);
            BecameDue(*b);
        }
        if (table_.Find(id) != &object || !object.activeInHierarchy()) return;
    }
    // Ids, not pointers: a child's handlers may free one of its siblings.
    std::vector<ObjectId> children;
    for (GameObject* c : object.transform().Children()) children.push_back(c->Id());
    for (ObjectId cid : children)
        if (auto* c = static_cast<GameObject*>(table_.Find(cid)); c && c->activeSelf_) ActivateTree(*c);
}

void World::DeactivateTree(GameObject& object) {
    if (lifecycleSuspended_ > 0) return;
    for (std::size_t i = 0; i < object.components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(object.components_[i].get())) DisableBehaviour(*b);
    // Comes after the handlers, so routines that an OnDisable starts on this object are stopped
    // too.
    routines_.StopOwnedByObject(object.Id());
    std::vector<GameObject*> children = object.transform().Children();
    for (GameObject* c : children)
        if (c->activeSelf_) DeactivateTree(*c);
}

void World::ActivateLoadedRoots(const std::vector<GameObject*>& roots) {
    std::vector<ObjectId> ids;
    for (GameObject* r : roots) ids.push_back(r->Id());
    for (ObjectId id : ids)
        if (auto* o = static_cast<GameObject*>(table_.Find(id))) ActivateTree(*o);
}

void World::Destroy(GameObject* object, float delay) {
    if (!object || object->destroyed_) return;
    if (delay > 0) {
        // Only the id is kept, so if the object goes earlier, the lookup in Step finds nothing.
        // The deadline is in scaled game time: a time scale of 0 holds it back.
        delayedDestroys_.push_back({object->Id(), clock_.time + delay});
        return;
    }
    if (object->activeInHierarchy()) DeactivateTree(*object);
    if (object->destroyed_) return;  // an OnDisable on the way destroyed it (or its parent) already
    DestroyTree(*object);
    if (GameObject* parent = object->transform_.parent_) {
        auto& siblings = parent->transform_.children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
        CountPhased(parent, -static_cast<std::int64_t>(object->phasedBelow_));
        object->transform_.parent_ = nullptr;
    } else {
        RemoveFromRoots(object);
    }
    // The scene order of everything else stays as it was: the lists pass over the destroyed
    // behaviours and drop them on their next run, so the scene need not be walked again.
    // Ownership moves to the end-of-frame list: a handler that destroyed its own object finishes.
    if (std::unique_ptr<GameObject> owned = Release(object)) pendingFree_.push_back(std::move(owned));
}

// Swap-remove in constant time: the last object fills the gap and takes over its slot number.
// Releasing slot 1 of 4 moves the object in slot 3 to slot 1. Returns null when objects_ no longer
// holds the object, for example because it already waits in pendingFree_, so ownership moves only
// once.
std::unique_ptr<GameObject> World::Release(GameObject* object) {
    std::size_t slot = object->worldSlot_;
    if (slot >= objects_.size() || objects_[slot].get() != object) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->worldSlot_ = static_cast<std::uint32_t>(slot);
    }
    objects_.pop_back();
    return owned;
}

void World::DestroyTree(GameObject& object) {
    object.destroyed_ = true;
    routines_.StopOwnedByObject(object.Id());
    // OnDestroy may add components or destroy siblings: walk by index and over a copy.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->destroyed_) continue;
        // Marked before OnDestroy, so a nested Destroy of the same component returns early, and
        // removed from the table after it, so Refs to it still resolve inside the handler. A
        // behaviour that never woke gets no OnDestroy.
        c->destroyed_ = true;
        if (auto* b = dynamic_cast<Behaviour*>(c); b && b->awoken_) b->OnDestroy();
        table_.Remove(c);
    }
    std::vector<GameObject*> children = object.transform_.children_;
    for (GameObject* child : children) DestroyTree(*child);
    table_.Remove(&object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    GameObject& owner = component->gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        DisableBehaviour(*b);
        routines_.StopOwnedByBehaviour(b->Id());
        if (b->framePhases_ != 0) CountPhased(&owner, -1);
    }
    component->destroyed_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(component); b && b->awoken_) b->OnDestroy();
    table_.Remove(component);
    auto& list = owner.components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == component) {
            // Kept alive until FreePending, since the handler that asked for this may belong to
            // the component itself.
            pendingFreeComponents_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
    OrderChanged();
}

void World::DestroyImmediate(GameObject* object) {
    if (!object) return;
    // Destroy moves the object to pendingFree_, and the loop takes it out again to free it now.
    // The entry is erased before FreeObject runs, so the list is already consistent when
    // destructors run.
    Destroy(object);
    for (auto it = pendingFree_.begin(); it != pendingFree_.end(); ++it) {
        if (it->get() == object) {
            std::unique_ptr<GameObject> doomed = std::move(*it);
            pendingFree_.erase(it);
            FreeObject(doomed.get());
            break;
        }
    }
}

void World::FreeObject(GameObject* object) {
    // Children are owned by the world list, not by their parent: free them with it.
    std::vector<GameObject*> children = object->transform_.children_;
    object->transform_.children_.clear();
    // A child whose ownership has already moved gives null here and is skipped. The others are
    // freed as their unique_ptr ends with each turn.
    for (GameObject* child : children)
        if (std::unique_ptr<GameObject> owned = Release(child)) FreeObject(owned.get());
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    while (object->transform_.parent_) object = object->transform_.parent_;
    // UnloadScene tests only roots, so the flag has to sit on the topmost ancestor.
    object->keepOnLoad_ = true;
}

GameObject* World::Find(const std::string& path) const {
    std::string head = path.substr(0, path.find('/'));
    // Roots are tried in order, and one whose path leads nowhere or to an inactive object does not
    // end the search. For "a/b" the head is "a" and Transform::Find gets "b".
    for (GameObject* r : roots_) {
        if (r->name != head || !r->activeInHierarchy()) continue;
        if (head.size() == path.size()) return r;
        Transform* t = r->transform().Find(path.substr(head.size() + 1));
        if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Cloning

GameObject* World::CloneTree(const GameObject& original, Transform* parent,
                             std::unordered_map<std::uint64_t, ObjectId>& remap) {
    GameObject* copy = NewObject(original.name);
    copy->tag_ = original.tag_;
    copy->layer_ = original.layer_;
    copy->activeSelf_ = original.activeSelf_;
    copy->transform_.localPosition = original.transform_.localPosition;
    copy->transform_.localRotation = original.transform_.localRotation;
    copy->transform_.localScale = original.transform_.localScale;
    // Records old id to new id, for objects here and for components below. Instantiate applies the
    // map only once the whole tree exists, as a field may refer to a part that is copied later.
    remap[original.Id().Key()] = copy->Id();
    if (parent) {
        copy->transform_.parent_ = &parent->gameObject();
        parent->children_.push_back(copy);
    }
    for (auto& c : original.components_) {
        if (c->destroyed_ || !c->Type().create) continue;
        auto clone = c->Type().create();
        c->Type().ForEachField([&](const FieldInfo& f) { f.copy(clone.get(), c.get()); });
        if (auto* src = dynamic_cast<const Behaviour*>(c.get()))
            static_cast<Behaviour*>(clone.get())->enabled_ = src->enabled_;
        Component* raw = clone.get();
        copy->AttachComponent(std::move(clone));
        remap[c->Id().Key()] = raw->Id();
    }
    for (GameObject* child : original.transform_.children_)
        if (!child->destroyed_) CloneTree(*child, &copy->transform_, remap);
    return copy;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    // Holds back Awake and OnEnable until fields, references and parent are in place.
    ++lifecycleSuspended_;
    std::unordered_map<std::uint64_t, ObjectId> ids;
    GameObject* copy = CloneTree(original, nullptr, ids);
    RefRemap remap{std::move(ids)};
    std::vector<GameObject*> stack{copy};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_)
            c->Type().ForEachField([&](const FieldInfo& f) {
                if (f.remap) f.remap(c.get(), remap);
            });
        for (GameObject* child : o->transform_.children_) stack.push_back(child);
    }
    // A parent destroyed earlier this frame takes no new children (see Transform::SetParent).
    if (parent && !parent->gameObject().IsDestroyed()) {
        copy->transform_.parent_ = &parent->gameObject();
        parent->children_.push_back(copy);
        // The copy was cloned apart from its new parent, so its whole count is added to the
        // ancestors here.
        CountPhased(&parent->gameObject(), copy->phasedBelow_);
    } else {
        roots_.push_back(copy);
    }
    // A copy without per-frame handlers takes no place in the scene order, wherever it goes.
    if (copy->phasedBelow_ != 0) OrderChanged();
    --lifecycleSuspended_;
    // Does nothing while the overload that takes a pose holds its own suspension; that one
    // activates the copy after placing it.
    ActivateTree(*copy);
    return copy;
}

GameObject* World::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    // Place before the creation handlers run, so Awake sees the final pose.
    ++lifecycleSuspended_;
    GameObject* copy = Instantiate(original, parent);
    copy->transform().SetPositionAndRotation(position, rotation);
    --lifecycleSuspended_;
    ActivateTree(*copy);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Scenes

void World::LoadScene(int index) {
    // Only noted here: Step loads it at the end of the frame, and a later request in the same
    // frame replaces it.
    requestedScene_ = index;
}

void World::UnloadScene() {
    // By id: a handler run by one Destroy may free another root of the list at once.
    std::vector<ObjectId> doomed;
    for (GameObject* r : roots_)
        if (!r->keepOnLoad_) doomed.push_back(r->Id());
    for (ObjectId id : doomed)
        if (auto* r = static_cast<GameObject*>(table_.Find(id))) Destroy(r);
    // Frees the old scene's objects before returning, so LoadSceneNow does not run the loader
    // while they still wait in the lists.
    FreePending();
}

bool World::LoadSceneNow(int index) {
    // Checked before unloading, so a bad index leaves the current scene in place. The upper bound
    // applies only when sceneCount_ is above zero.
    if (index < 0 || (sceneCount_ > 0 && index >= sceneCount_) || !sceneLoader_) {
        Log::Error("no scene with index " + std::to_string(index));
        sceneLoadFailed_ = true;
        return false;
    }
    UnloadScene();
    if (!sceneLoader_(*this, index)) {
        sceneLoadFailed_ = true;
        return false;
    }
    activeScene_ = index;
    for (auto& s : systems_) s->OnSceneLoaded();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The frame

void World::WalkSceneOrder() {
    // Outdates the order numbers of behaviours this walk does not reach; BecameDue compares
    // against it.
    ++orderWalk_;
    for (BehaviourPhaseList* list : {&fixedUpdates_, &updates_, &lateUpdates_}) list->Clear();
    std::uint32_t order = 0;
    std::vector<GameObject*> stack;
    // Pushed in reverse so the stack pops in sibling order: an object, then its first child's
    // whole subtree, then the next child's. Branches without per-frame behaviours are not entered.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        if ((*it)->phasedBelow_ != 0) stack.push_back(*it);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) {
            if (!c->behaviour_) continue;
            auto& b = static_cast<Behaviour&>(*c);
            b.listedIn_ = 0;
            if (b.framePhases_ == 0) continue;  // handles no phase: needs no place either
            // Numbered even when not yet live or started, so BecameDue can place it later without
            // another walk.
            b.sceneOrder_ = order++;
            b.orderWalk_ = orderWalk_;
            if (!b.live_ || !b.started_) continue;
            for (BehaviourPhaseList* list : {&fixedUpdates_, &updates_, &lateUpdates_})
                if (b.framePhases_ & list->bit()) list->Append(b);
        }
        const auto& kids = o->transform_.children_;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if ((*it)->phasedBelow_ != 0) stack.push_back(*it);
    }
    orderDirty_ = false;
}

// Keeps phasedBelow_, the number of behaviours with per-frame handlers on an object and below it,
// in step for the object and its ancestors. Moving a tree that holds 3 passes -3 to the old parent
// and 3 to the new one.
void World::CountPhased(GameObject* object, std::int64_t delta) {
    if (delta == 0) return;
    for (; object; object = object->transform_.parent_)
        object->phasedBelow_ =
            static_cast<std::uint32_t>(static_cast<std::int64_t>(object->phasedBelow_) + delta);
}

void World::RunPhase(BehaviourPhaseList& list) {
    if (orderDirty_) WalkSceneOrder();
    list.Run(table_);
}

void World::RunStarts() {
    while (!startQueue_.empty()) {
        // Start may create or enable more behaviours. They land in the emptied queue and the next
        // turn of the outer loop takes them, so they start in the same frame.
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& [id, b] : queue) {
            // The queued pointer may be dangling, so its address is compared with what the id
            // finds before it is used.
            if (table_.Find(id) != b) continue;
            b->startQueued_ = false;
            if (!b->live_ || b->started_) {
                continue;  // re-queued by its next OnEnable
            }
            b->started_ = true;
            b->Start();
            BecameDue(*b);
        }
    }
}

void World::Step(double realDelta) {
    // 2. clocks
    Clock& c = clock_;
    c.frameCount += 1;
    // A long stall advances game time by no more than maximumDeltaTime, while realtimeSinceStartup
    // takes the full amount.
    c.unscaledDeltaTime = static_cast<float>(std::min<double>(realDelta, c.maximumDeltaTime));
    c.deltaTime = c.unscaledDeltaTime * c.timeScale;
    c.time += c.deltaTime;
    c.unscaledTime += c.unscaledDeltaTime;
    c.realtimeSinceStartup += realDelta;
    routines_.BeginFrame(c.frameCount, c.time, c.realtimeSinceStartup);

    // 3. pending Start calls
    RunStarts();

    // 4. fixed steps
    fixedAccumulator_ += c.deltaTime;
    int fixedSteps = 0;
    while (c.fixedDeltaTime > 0 && fixedAccumulator_ + 1e-9 >= c.fixedDeltaTime) {
        // At the limit the whole steps still owed are dropped and the fraction is kept: with steps
        // of 0.02, a limit of 3 and 0.11 accumulated, three steps leave 0.05 and fmod keeps 0.01.
        if (fixedSteps++ == c.maximumFixedStepsPerFrame) {
            fixedAccumulator_ = std::fmod(fixedAccumulator_, static_cast<double>(c.fixedDeltaTime));
            break;
        }
        fixedAccumulator_ -= c.fixedDeltaTime;
        c.fixedTime += c.fixedDeltaTime;
        c.inFixedStep = true;
        RunPhase(fixedUpdates_);
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(c.fixedDeltaTime);
        routines_.RunFixedPhase();
        c.inFixedStep = false;
    }

    // 5. Update
    RunPhase(updates_);
    // 6. routines, 7. tweens, 8. animators, 9. navigation
    routines_.RunFramePhase();
    tweens_->Advance(c.deltaTime, c.unscaledDeltaTime);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Animate(c.deltaTime);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Navigate(c.deltaTime);
    // 10. LateUpdate
    RunPhase(lateUpdates_);
    // 11. cameras, 12. render
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->CameraStep(c.deltaTime);
    if (renderHook) renderHook();
    // 13. end of frame routines
    routines_.RunEndOfFramePhase();

    // 14. delayed destroys, freeing, scene load
    if (!delayedDestroys_.empty()) {
        // Moved out first, because OnDestroy handlers may add further delayed destroys while the
        // loop runs.
        auto due = std::move(delayedDestroys_);
        delayedDestroys_.clear();
        for (auto& [id, when] : due) {
            if (when > c.time + 1e-6) {
                delayedDestroys_.push_back({id, when});
            } else if (auto* o = static_cast<GameObject*>(table_.Find(id))) {
                Destroy(o);
            }
        }
    }
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
    FreePending();
    if (requestedScene_ >= 0) {
        int index = requestedScene_;
        // Cleared before loading, so a LoadScene call made by handlers during the load is kept for
        // the next frame.
        requestedScene_ = -1;
        LoadSceneNow(index);
    }
    Log::Flush();  // the frame's console lines, at once
}

void World::FreePending() {
    // Destructors may queue more, so this repeats until both lists are empty.
    while (!pendingFree_.empty() || !pendingFreeComponents_.empty()) {
        auto objects = std::move(pendingFree_);
        pendingFree_.clear();
        auto components = std::move(pendingFreeComponents_);
        pendingFreeComponents_.clear();
        for (auto& o : objects) FreeObject(o.get());
    }
}

void World::RunFrames(int frames, double realDelta) {
    for (int i = 0; i < frames && !quitRequested; ++i) Step(realDelta);
}

std::uint64_t World::StateHash() const {
    StateHasher h;
    // Visits active and inactive objects depth first in sibling order, so equal trees mix the same
    // sequence. Only objects reachable from roots_ count, and of their components only the number
    // is mixed, not the fields.
    std::vector<const GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        h.Mix(o->name.data(), o->name.size());
        const Transform& t = o->transform();
        h.Mix(t.localPosition);
        h.Mix(t.localRotation);
        h.Mix(t.localScale);
        h.Mix(o->activeSelf());
        h.Mix(o->components_.size());
        const auto& kids = o->transform_.children_;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    h.Mix(random_.StateHash());
    h.Mix(clock_.frameCount);
    h.Mix(tweens_->StateHash());
    h.Mix(routines_.StateHash());
    return h.Value();
}

// ---------------------------------------------------------------------------------------------

GameObject* Instantiate(const GameObject& o, Transform* parent) {
    // This and the free functions below act on the current world, so calling one without a world
    // fails the assert in Current.
    return World::Current().Instantiate(o, parent);
}
GameObject* Instantiate(const GameObject& o, Vec3 p, Quat r, Transform* parent) {
    return World::Current().Instantiate(o, p, r, parent);
}
void Destroy(GameObject* o, float delay) {
    World::Current().Destroy(o, delay);
}
void Destroy(Component* c) {
    World::Current().Destroy(c);
}
void DestroyImmediate(GameObject* o) {
    World::Current().DestroyImmediate(o);
}
void DontDestroyOnLoad(GameObject* o) {
    World::Current().DontDestroyOnLoad(o);
}

}  // namespace ember

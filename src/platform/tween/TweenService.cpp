/*
 * Steps a world's tweens, which live in slots that are reused. A creation method resolves its
 * target, reads the start value and has Start file the tween last in order_ and first in its
 * target's linked list. Advance walks order_ each frame, turns elapsed time into eased progress
 * and lets Apply write the value. Ending has two stages: Finish unlinks the tween and makes its
 * handles stale at once, while Compact later clears the slot and returns it to free_. busy_ holds
 * Compact off while setters and callbacks may be running.
 */
#include "platform/tween/TweenService.h"

#include <algorithm>

#include "platform/math/StateHasher.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenPath.h"

namespace ember {

// Negative durations become 0, and so does NaN, which fails the comparison. Advance treats a
// duration of 0 as done at once instead of dividing by it.
static float SafeDuration(float seconds) {
    return seconds > 0 ? seconds : 0;
}

TweenService::TweenService(World& world) : world_(world) {}

TweenService::~TweenService() = default;

// --- lookups -------------------------------------------------------------------------------

Tween* TweenService::Live(std::uint32_t slot, std::uint32_t generation) {
    // Slots are reused, so the index alone does not identify a tween; the generation tells an old
    // handle from the slot's present tween.
    if (slot >= slots_.size()) return nullptr;
    Tween& t = slots_[slot];
    return t.live && t.generation == generation ? &t : nullptr;
}

const Tween* TweenService::Live(std::uint32_t slot, std::uint32_t generation) const {
    return const_cast<TweenService*>(this)->Live(slot, generation);
}

Object* TweenService::LiveTarget(TweenTarget target) const {
    return target.IsNone() ? nullptr : world_.FindLive(target.id);
}

// A component resolves to its game object, so tweens given either one share a list. Whatever is
// returned is a real GameObject, which the cast in Apply depends on.
GameObject* TweenService::TransformTarget(TweenTarget target) const {
    Object* o = LiveTarget(target);
    if (!o) return nullptr;
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
    return nullptr;
}

// --- creation ------------------------------------------------------------------------------

std::pair<std::uint32_t, Tween*> TweenService::Start(Object& target, TweenKind kind, float duration) {
    std::uint32_t slot;
    // The slot freed last is reused first. Growing the deque at its end keeps references to
    // existing tweens valid, which Advance needs when a setter starts another tween.
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Tween& t = slots_[slot];
    // The generation must survive the reset, or a handle to the slot's former tween could match
    // the new one.
    std::uint32_t generation = t.generation;
    t = Tween{};
    t.generation = generation;
    t.target = target.Id();
    t.kind = kind;
    t.duration = SafeDuration(duration);
    t.live = true;

    // Links the tween in front of the current head. If slot 3 is the head and slot 7 is new, the
    // list becomes 7, 3 and slot 3 points back to 7.
    if (target.tweenHead_ != Tween::kNoSlot) {
        t.nextOnTarget = target.tweenHead_;
        slots_[target.tweenHead_].prevOnTarget = slot;
    }
    target.tweenHead_ = slot;
    order_.push_back(slot);
    ++live_;
    return {slot, &t};
}

TweenHandle TweenService::Move(TweenTarget object, Vec3 end, float duration) {
    GameObject* go = TransformTarget(object);
    if (!go) return {};
    auto [slot, t] = Start(*go, TweenKind::Move, duration);
    // Read now and not when a delay runs out: an object moved during the delay goes back to this
    // position on the first step.
    t->from = go->transform().position();
    t->to = end;
    return HandleOf(slot);
}

TweenHandle TweenService::LocalMove(TweenTarget object, Vec3 end, float duration) {
    GameObject* go = TransformTarget(object);
    if (!go) return {};
    auto [slot, t] = Start(*go, TweenKind::LocalMove, duration);
    t->from = go->transform().localPosition;
    t->to = end;
    return HandleOf(slot);
}

TweenHandle TweenService::MoveAxis(TweenTarget object, int axis, float end, float duration) {
    GameObject* go = TransformTarget(object);
    // Rejected before Start, so a bad axis leaves no half-filled tween behind; later the axis is
    // used as a vector index without another check.
    if (!go || axis < 0 || axis > 2) return {};
    auto [slot, t] = Start(*go, TweenKind::MoveAxis, duration);
    t->axis = static_cast<std::uint8_t>(axis);
    // Single-axis tweens keep both numbers in the x parts whatever the axis: moving y to 5 stores
    // axis 1 and to.x = 5.
    t->from.x = go->transform().position()[axis];
    t->to.x = end;
    return HandleOf(slot);
}

TweenHandle TweenService::LocalMoveAxis(TweenTarget object, int axis, float end, float duration) {
    GameObject* go = TransformTarget(object);
    if (!go || axis < 0 || axis > 2) return {};
    auto [slot, t] = Start(*go, TweenKind::LocalMoveAxis, duration);
    t->axis = static_cast<std::uint8_t>(axis);
    t->from.x = go->transform().localPosition[axis];
    t->to.x = end;
    return HandleOf(slot);
}

TweenHandle TweenService::Jump(TweenTarget object, Vec3 end, float power, int jumps, float duration) {
    GameObject* go = TransformTarget(object);
    if (!go) return {};
    auto [slot, t] = Start(*go, TweenKind::Jump, duration);
    t->from = go->transform().position();
    t->to = end;
    t->power = power;
    t->count = std::max(jumps, 1);
    return HandleOf(slot);
}

TweenHandle TweenService::LocalJump(TweenTarget object, Vec3 end, float power, int jumps, float duration) {
    GameObject* go = TransformTarget(object);
    if (!go) return {};
    auto [slot, t] = Start(*go, TweenKind::LocalJump, duration);
    t->from = go->transform().localPosition;
    t->to = end;
    t->power = power;
    t->count = std::max(jumps, 1);
    return HandleOf(slot);
}

TweenHandle TweenService::Rotate(TweenTarget object, Vec3 eulerDegrees, float duration) {
    return Rotate(object, math::FromEuler(eulerDegrees), duration);
}

TweenHandle TweenService::Rotate(TweenTarget object, Quat end, float duration) {
    GameObject* go = TransformTarget(object);
    if (!go) return {};
    auto [slot, t] = Start(*go, TweenKind::Rotate, duration);
    t->fromRotation = go->transform().rotation();
    // The last step writes this quaternion exactly as stored, so a caller's value that is not of
    // unit length has to be normalized here.
    t->toRotation = glm::normalize(end);
    return HandleOf(slot);
}

TweenHandle TweenService::LocalRotate(TweenTarget object, Vec3 eulerDegrees, float duration) {
    return LocalRotate(object, math::FromEuler(eulerDegrees), duration);
}

TweenHandle TweenService::LocalRotate(TweenTarget object, Quat end, float duration) {
    GameObject* go = TransformTarget(object);
    if (!go) return {};
    auto [slot, t] = Start(*go, TweenKind::LocalRotate, duration);
    t->fromRotation = go->transform().localRotation;
    t->toRotation = glm::normalize(end);
    return HandleOf(slot);
}

TweenHandle TweenService::LookAt(TweenTarget object, Vec3 worldPoint, float duration, Vec3 up) {
    GameObject* go = TransformTarget(object);
    if (!go) return {};
    // The direction is worked out once, so an object that moves while turning is not aimed again.
    // Within 1e-6 of the point there is no direction to face; the tween then holds the current
    // rotation but still runs its time and its callback.
    Vec3 direction = worldPoint - go->transform().position();
    Quat end =
        math::Length(direction) > 1e-6f ? math::LookRotation(direction, up) : go->transform().rotation();
    return Rotate(object, end, duration);
}

TweenHandle TweenService::Scale(TweenTarget object, Vec3 end, float duration) {
    GameObject* go = TransformTarget(object);
    if (!go) return {};
    auto [slot, t] = Start(*go, TweenKind::Scale, duration);
    t->from = go->transform().localScale;
    t->to = end;
    return HandleOf(slot);
}

TweenHandle TweenService::ScaleAxis(TweenTarget object, int axis, float end, float duration) {
    GameObject* go = TransformTarget(object);
    if (!go || axis < 0 || axis > 2) return {};
    auto [slot, t] = Start(*go, TweenKind::ScaleAxis, duration);
    t->axis = static_cast<std::uint8_t>(axis);
    t->from.x = go->transform().localScale[axis];
    t->to.x = end;
    return HandleOf(slot);
}

TweenHandle TweenService::PunchScale(TweenTarget object, Vec3 strength, float duration, int vibrato,
                                     float elasticity) {
    GameObject* go = TransformTarget(object);
    if (!go) return {};
    auto [slot, t] = Start(*go, TweenKind::PunchScale, duration);
    t->from = go->transform().localScale;
    // The fields are reused: to holds the strength and not an end value, count the swings and
    // power the elasticity.
    t->to = strength;
    t->count = std::max(vibrato, 1);
    t->power = elasticity;
    return HandleOf(slot);
}

TweenHandle TweenService::Custom(TweenTarget target, std::function<void(float)> applyProgress,
                                 float duration) {
    Object* object = LiveTarget(target);
    // The tween is filed under the object given, with no step to its game object. An empty
    // function is refused here because calling one from Apply would throw.
    if (!object || !applyProgress) return {};
    auto [slot, t] = Start(*object, TweenKind::Value, duration);
    t->apply = std::move(applyProgress);
    return HandleOf(slot);
}

// --- stepping ------------------------------------------------------------------------------

void TweenService::Apply(Tween& t, Object& target, float e, bool done) {
    // Handled ahead of the cast below, since the target of a value tween may be any kind of
    // Object.
    if (t.kind == TweenKind::Value) {
        t.apply(done ? 1.0f : e);
        return;
    }
    // A curve need not end at 1; forcing it makes Lerp return the exact end value.
    if (done) e = 1.0f;
    Transform& tr = static_cast<GameObject&>(target).transform();
    switch (t.kind) {
        case TweenKind::Move:
            tr.SetPosition(TweenValue::Lerp(t.from, t.to, e));
            break;
        case TweenKind::LocalMove:
            tr.localPosition = TweenValue::Lerp(t.from, t.to, e);
            break;
        case TweenKind::MoveAxis: {
            // The whole position is read afresh each step, so an x tween and a y tween on one
            // object keep each other's result.
            Vec3 p = tr.position();
            p[t.axis] = TweenValue::Lerp(t.from.x, t.to.x, e);
            tr.SetPosition(p);
            break;
        }
        case TweenKind::LocalMoveAxis:
            tr.localPosition[t.axis] = TweenValue::Lerp(t.from.x, t.to.x, e);
            break;
        case TweenKind::Jump:
        case TweenKind::LocalJump: {
            Vec3 p = TweenValue::Lerp(t.from, t.to, e);
            // With power 2 and 2 jumps, e = 0.25 is the middle of the first hop: JumpArc gives 4 *
            // 0.5 * 0.5 = 1, so the object is 2 above the line.
            if (!done) p.y += t.power * TweenPath::JumpArc(e, t.count);
            if (t.kind == TweenKind::Jump)
                tr.SetPosition(p);
            else
                tr.localPosition = p;
            break;
        }
        case TweenKind::Rotate:
            tr.SetRotation(TweenValue::Lerp(t.fromRotation, t.toRotation, e));
            break;
        case TweenKind::LocalRotate:
            tr.localRotation = TweenValue::Lerp(t.fromRotation, t.toRotation, e);
            break;
        case TweenKind::Scale:
            tr.localScale = TweenValue::Lerp(t.from, t.to, e);
            break;
        case TweenKind::ScaleAxis:
            tr.localScale[t.axis] = TweenValue::Lerp(t.from.x, t.to.x, e);
            break;
        case TweenKind::PunchScale:
            // From scale 1 with strength 0.2, 10 swings and e = 0.05, Punch gives 1 * 0.95, so the
            // scale is 1.19. The end writes the start value back.
            tr.localScale = done ? t.from : t.from + t.to * TweenPath::Punch(e, t.count, t.power);
            break;
        case TweenKind::Value:
            break;
    }
}

void TweenService::Advance(float deltaTime, float unscaledDeltaTime) {
    // A callback may call KillAll, which ends in Compact; the raised count turns that away, so
    // order_ does not shrink under this loop.
    ++busy_;
    // Tweens started from callbacks below land after `n` and wait for the next phase.
    const std::size_t n = order_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Indexed afresh each round, as a callback that starts a tween may reallocate order_.
        std::uint32_t slot = order_[i];
        Tween& t = slots_[slot];
        if (!t.live) continue;
        Object* target = world_.FindLive(t.target);
        if (!target) {
            Finish(slot);
            continue;
        }
        t.elapsed += t.realtime ? unscaledDeltaTime : deltaTime;
        // With delay 0.5, duration 2 and elapsed 1.5, active is 1 and progress 0.5. The step that
        // crosses the delay keeps the time left over.
        float active = t.elapsed - t.delay;
        if (active < 0) continue;
        bool done = active >= t.duration;
        float progress = done ? 1.0f : active / t.duration;
        float e = t.curved ? t.curve->Evaluate(progress) : EvaluateEase(t.ease, progress);
        Apply(t, *target, e, done);
        // A setter called by Apply may have killed this very tween, and then its callback must not
        // run.
        if (done && t.live) {
            // The callback is moved out and the tween finished before it runs, so inside it the
            // tween already counts as ended and killing the target cannot run it again.
            std::function<void()> callback = std::move(t.onComplete);
            Finish(slot);
            if (callback) callback();
        }
    }
    // Must drop before Compact, which does nothing while the count is above zero.
    --busy_;
    Compact();
}

// --- ending --------------------------------------------------------------------------------

void TweenService::Finish(std::uint32_t slot) {
    Tween& t = slots_[slot];
    // Kill and KillAll may pass slots that have already ended; going on would count them twice in
    // live_ and ended_.
    if (!t.live) return;
    t.live = false;
    ++t.generation;
    // A wrapped counter skips 0, which is the generation of a default-made handle.
    if (t.generation == 0) t.generation = 1;
    // With a predecessor, the tween is bypassed there. Without one it is the head, so the target
    // has to point at the next tween instead.
    if (t.prevOnTarget != Tween::kNoSlot) {
        slots_[t.prevOnTarget].nextOnTarget = t.nextOnTarget;
    } else if (Object* target = world_.FindLive(t.target); target && target->tweenHead_ == slot) {
        // A target already destroyed keeps its stale head: nothing reads it again.
        target->tweenHead_ = t.nextOnTarget;
    }
    if (t.nextOnTarget != Tween::kNoSlot) slots_[t.nextOnTarget].prevOnTarget = t.prevOnTarget;
    t.prevOnTarget = t.nextOnTarget = Tween::kNoSlot;
    --live_;
    ++ended_;
}

std::function<void()> TweenService::Complete(std::uint32_t slot) {
    Tween& t = slots_[slot];
    // Handed back and not run here, so that Kill can apply all end values before the first
    // callback.
    std::function<void()> callback;
    if (!t.live) return callback;  // ended by a setter of a tween completed just before
    if (Object* target = world_.FindLive(t.target)) {
        Apply(t, *target, 1.0f, true);
        // If the setter ended this tween itself, the callback is dropped and the Finish below does
        // nothing.
        if (t.live) callback = std::move(t.onComplete);
    }
    Finish(slot);
    return callback;
}

int TweenService::Kill(TweenTarget target, bool complete) {
    Object* object = LiveTarget(target);
    if (!object || object->tweenHead_ == Tween::kNoSlot) return 0;
    // Copied out first because Finish clears the links this walk follows. Tweens that a setter or
    // callback starts on the target meanwhile are not in the copy and keep running.
    std::vector<std::uint32_t> doomed;
    for (std::uint32_t s = object->tweenHead_; s != Tween::kNoSlot; s = slots_[s].nextOnTarget)
        doomed.push_back(s);
    std::reverse(doomed.begin(), doomed.end());  // the list runs newest first
    // Completing runs setters, and one that calls KillAll would otherwise let Compact clear the
    // function it is running from.
    ++busy_;
    if (!complete) {
        for (std::uint32_t s : doomed) Finish(s);
    } else {
        std::vector<std::function<void()>> callbacks;
        for (std::uint32_t s : doomed)
            if (auto cb = Complete(s)) callbacks.push_back(std::move(cb));
        // Run after all the tweens have ended, so a callback finds the target at its end values
        // and can start new tweens that this call leaves alone.
        for (auto& cb : callbacks) cb();
    }
    // Nothing is compacted here; the ended slots stay in order_ until the next Advance or KillAll.
    --busy_;
    return static_cast<int>(doomed.size());
}

void TweenService::KillHandle(std::uint32_t slot, std::uint32_t generation, bool complete) {
    if (!Live(slot, generation)) return;
    ++busy_;
    if (!complete) {
        Finish(slot);
    } else if (auto cb = Complete(slot)) {
        cb();
    }
    --busy_;
}

bool TweenService::IsTweening(TweenTarget target) const {
    const Object* object = LiveTarget(target);
    // The list head is enough, because Finish unlinks at once: ended tweens waiting for Compact
    // are no longer on the list.
    return object && object->tweenHead_ != Tween::kNoSlot;
}

void TweenService::KillAll() {
    // Finish runs no callbacks and leaves order_ as it is, so the loop can range over it directly.
    for (std::uint32_t slot : order_) Finish(slot);
    Compact();
}

void TweenService::Compact() {
    // Ended slots wait until they are an eighth of the list: a frame where a few of thousands
    // end skips this pass over all of them (the step skips them meanwhile).
    if (ended_ == 0 || busy_ > 0 || ended_ * 8 < order_.size()) return;
    // Live slots slide down in place, which keeps them oldest first; kept cannot overtake the slot
    // being read.
    std::size_t kept = 0;
    for (std::uint32_t slot : order_) {
        Tween& t = slots_[slot];
        if (t.live) {
            order_[kept++] = slot;
        } else {
            // What the functions captured is released here and not when the tween ends, so it may
            // outlive the tween by some frames.
            t.apply = nullptr;
            t.onComplete = nullptr;
            t.curve.reset();
            t.curved = false;
            free_.push_back(slot);
        }
    }
    order_.resize(kept);
    ended_ = 0;
}

// --- free helpers --------------------------------------------------------------------------

TweenService& Tweens() {
    // The world is looked up on each call, so a kept reference goes on meaning the world that was
    // current then.
    return World::Current().tweens();
}
bool IsTweening(TweenTarget target) {
    return Tweens().IsTweening(target);
}
int KillTweens(TweenTarget target, bool complete) {
    return Tweens().Kill(target, complete);
}

}  // namespace ember

namespace ember {

std::uint64_t TweenService::StateHash() const {
    StateHasher h;
    h.Mix(live_);
    for (std::uint32_t slot : order_) {
        const Tween& t = slots_[slot];
        // Skipping ended slots makes the hash independent of when Compact last ran. Slot numbers
        // and generations are left out too, so reuse of slots does not show in it.
        if (!t.live) continue;
        h.Mix(t.target.Key());
        h.Mix(t.kind);
        h.Mix(t.axis);
        h.Mix(t.elapsed);
        h.Mix(t.duration);
        h.Mix(t.from);
        h.Mix(t.to);
        h.Mix(t.fromRotation);
        h.Mix(t.toRotation);
    }
    return h.Value();
}

}  // namespace ember

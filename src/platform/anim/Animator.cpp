/*
 * Plays a controller's state graph on an object and its children. Setters store parameter values;
 * each PoseStep then moves the playing state and any state being faded to, tests transitions
 * against those values and writes the resulting pose, while the events it passed wait in a list
 * that Advance fires afterwards. Loading a set only marks it unbound, and the next step looks up
 * its children. Replacing the set or calling Play raises an epoch number, by which event firing
 * notices that the rest of its list is out of date.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorControllerLibrary.h"
#include "platform/log/Log.h"
#include "platform/math/Prefetch.h"
#include "platform/scene/World.h"

namespace ember {

using ParamType = AnimatorController::ParameterType;
using Mode = AnimatorController::ConditionMode;
using Property = AnimationTrack::Property;

EMBER_DEFINE_TYPE(Animator)
void Animator::Reflect(Reflector<Animator>& r) {
    // The reflected field is the requested name, not the loaded one: writing it loads nothing
    // until OnEnable compares the two.
    r.Field("controller", &Animator::requestedName_)
        .Field("speed", &Animator::speed)
        .Method("Play", &Animator::Play)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Method("SetController", &Animator::SetControllerByEvent);
}

namespace {

const char* ParameterTypeName(ParamType t) {
    switch (t) {
        case ParamType::Float:
            return "float";
        case ParamType::Int:
            return "int";
        case ParamType::Bool:
            return "bool";
        case ParamType::Trigger:
            return "trigger";
    }
    return "?";
}

// An event's argument in the form the receiving method takes.
MethodArg ConvertArg(const MethodArg& arg, const std::string& kind) {
    // Numeric kinds go through double, with true as 1. A string or an absent argument counts as 0,
    // so "5" sent to an int method arrives as 0, and 5 sent to a string method arrives as an empty
    // string.
    auto number = [&]() -> double {
        if (auto* b = std::get_if<bool>(&arg)) return *b ? 1 : 0;
        if (auto* i = std::get_if<int>(&arg)) return *i;
        if (auto* f = std::get_if<float>(&arg)) return *f;
        return 0;
    };
    if (kind == "bool") return number() != 0;
    if (kind == "int") return static_cast<int>(number());
    if (kind == "float") return static_cast<float>(number());
    if (kind == "string") {
        if (auto* s = std::get_if<std::string>(&arg)) return *s;
        return std::string();
    }
    return std::monostate{};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Sets

void Animator::SetControllerByEvent(std::string name) {
    // The result is dropped; a name that cannot be loaded leaves the current set playing.
    SetController(name);
}

// Returns whether the requested set is now in effect. An empty name removes the set, and asking
// for the loaded one changes nothing, so its state is not restarted.
bool Animator::SetController(const std::string& name) {
    if (controller_ && name == loadedName_) return true;
    if (name.empty()) {
        // The rest poses live in the bindings, so there is nothing to restore before the first
        // bind. Passing no successor restores them all.
        if (controller_ && bound_) RestoreRest(*controller_, nullptr);
        controller_.reset();
        loadedName_.clear();
        requestedName_.clear();
        values_.clear();
        current_ = Playing{};
        next_ = Playing{};
        bound_ = false;
        ++epoch_;
        return true;
    }
    std::shared_ptr<const AnimatorController> next = AnimatorControllerLibrary::Get(name);
    if (!next) {
        // Puts the request back in line with what is loaded, so the next OnEnable does not try the
        // failed name again.
        requestedName_ = loadedName_;
        return false;
    }
    Swap(std::move(next), name);
    return true;
}

// Replaces the set while keeping what both sets have in common: the state of the same name at the
// same fraction of its length, and the values of parameters that match in name and type. A fade in
// progress is not carried over.
void Animator::Swap(std::shared_ptr<const AnimatorController> next, const std::string& name) {
    std::shared_ptr<const AnimatorController> old = controller_;
    std::string stateName;
    double normalized = 0;
    if (old) {
        // Mid-fade, the state being faded to is the one the object is heading for.
        const Playing& p = next_.state >= 0 ? next_ : current_;
        if (p.state >= 0) {
            // Kept as a fraction because lengths may differ: 3 s into a 2 s state is 1.5, which
            // becomes 6 s in a 4 s state of the same name.
            stateName = old->states[p.state].name;
            normalized = p.time / old->StateLength(p.state);
        }
        // Has to happen while the bindings still describe the old set.
        if (bound_) RestoreRest(*old, next.get());
    }
    std::vector<float> values(next->parameters.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto& param = next->parameters[i];
        // A trigger starts lowered whatever its default says, but one already raised in the old
        // set stays raised through the copy below.
        values[i] = param.type == ParamType::Trigger ? 0.0f : param.defaultValue;
        int j = old ? old->FindParameter(param.name) : -1;
        if (j >= 0 && old->parameters[j].type == param.type) values[i] = values_[j];
    }
    // Stored only now, since the loop still reads the old values by their old indexes.
    values_ = std::move(values);
    controller_ = std::move(next);
    loadedName_ = requestedName_ = name;
    // The next step binds the new set, and until then NeedsGameThread keeps that step on the game
    // thread.
    bound_ = false;
    next_ = Playing{};
    fadeElapsed_ = 0;
    ++epoch_;

    int same = stateName.empty() ? -1 : controller_->FindState(stateName);
    if (same >= 0) {
        current_ = Playing{};
        current_.state = same;
        current_.time = current_.prevTime = normalized * controller_->StateLength(same);
        // An event lying exactly at the carried-over time counts as already passed and is not
        // fired by the next step.
        current_.fresh = false;
    } else {
        Enter(current_, controller_->entryState);
    }
}

// The property's enum number follows the path, so the rotation of "Arm" gets the key "Arm", a
// newline and "1". Being built from the path, the key means the same in each set.
std::string Animator::BindingKey(const AnimatorController::Binding& b) {
    return b.path + '\n' + char('0' + static_cast<int>(b.property));
}

// Resolves the set's child paths to object ids and records rest poses. Runs on the game thread,
// because it searches the hierarchy, may log and notifies the animation system.
void Animator::Bind() {
    const auto& list = controller_->bindings;
    // Kept in step with the controller's list by index, which tracks and pose buffers rely on; a
    // missing child therefore leaves a blank entry rather than being removed.
    bindings_.assign(list.size(), Bound{});
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& b = list[i];
        Transform* t = b.path.empty() ? &transform() : transform().Find(b.path);
        if (!t) {
            WarnOnce("child " + b.path, "Animator on \"" + gameObject().name + "\" (set \"" + loadedName_ +
                                            "\"): no child \"" + b.path + "\" to animate");
            continue;
        }
        bindings_[i].target = t->gameObject().Id();
        // The pose an object had before any set animated it stays its rest pose across swaps,
        // so a set that leaves a limb alone shows it at rest, not frozen mid-swing.
        if (!restByKey_) restByKey_ = std::make_unique<std::unordered_map<std::string, Pose>>();
        auto [it, inserted] = restByKey_->try_emplace(BindingKey(b));
        if (inserted) {
            switch (b.property) {
                case Property::Position:
                    it->second.value = t->localPosition;
                    break;
                case Property::Rotation:
                    it->second.rotation = t->localRotation;
                    break;
                case Property::Scale:
                    it->second.value = t->localScale;
                    break;
            }
        }
        bindings_[i].rest = it->second;
    }
    poseA_.assign(list.size(), Pose{});
    poseB_.assign(list.size(), Pose{});
    // The pose buffers were just blanked, so WritePose must sample again instead of reusing them.
    heldState_ = -1;
    bound_ = true;
    // Which objects are posed by two animators may have changed, and posing on several threads
    // depends on that answer.
    if (auto* system = gameObject().world().FindSystem<AnimationSystem>()) system->TargetsChanged();
}

void Animator::RestoreRest(const AnimatorController& old, const AnimatorController* next) {
    World& world = gameObject().world();
    for (std::size_t i = 0; i < old.bindings.size() && i < bindings_.size(); ++i) {
        const auto& b = old.bindings[i];
        bool kept = false;
        if (next)
            for (const auto& nb : next->bindings)
                kept = kept || (nb.path == b.path && nb.property == b.property);
        // The next set writes this property itself, so it is left as it stands rather than jumping
        // to rest in between.
        if (kept) continue;
        // Looked up by id, because the child may have been destroyed since the bind.
        auto* target = static_cast<GameObject*>(world.FindLive(bindings_[i].target));
        if (!target) continue;
        Transform& t = target->transform();
        switch (b.property) {
            case Property::Position:
                t.localPosition = bindings_[i].rest.value;
                break;
            case Property::Rotation:
                t.localRotation = bindings_[i].rest.rotation;
                break;
            case Property::Scale:
                t.localScale = bindings_[i].rest.value;
                break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Parameters

void Animator::WarnOnce(const std::string& key, const std::string& text) const {
    if (!warned_) warned_ = std::make_unique<std::unordered_set<std::string>>();
    // The set's name is part of the key, so a parameter missing from two sets is reported once for
    // each.
    if (warned_->insert(loadedName_ + '\n' + key).second) Log::Warning(text);
}

// Gives the index into the values, or -1 after a warning, which setters treat as nothing to do and
// getters as zero or false. The type must match exactly: SetBool on a trigger is ignored.
int Animator::Parameter(const std::string& name, ParamType type, const char* call) const {
    // Game code sets parameters every frame: the warning's words are put together only for a warning.
    auto who = [&] { return "Animator on \"" + gameObject().name + "\""; };
    if (!controller_) {
        WarnOnce("parameter " + name,
                 who() + " has no animation set; " + call + "(\"" + name + "\") ignored");
        return -1;
    }
    int i = controller_->FindParameter(name);
    if (i < 0) {
        WarnOnce("parameter " + name,
                 who() + " (set \"" + loadedName_ + "\"): no parameter \"" + name + "\"");
        return -1;
    }
    ParamType actual = controller_->parameters[i].type;
    if (actual != type) {
        WarnOnce("parameter " + name, who() + " (set \"" + loadedName_ + "\"): \"" + name + "\" is a " +
                                          ParameterTypeName(actual) + " parameter; " + call + " ignored");
        return -1;
    }
    return i;
}

void Animator::SetFloat(const std::string& name, float value) {
    int i = Parameter(name, ParamType::Float, "SetFloat");
    if (i >= 0) values_[i] = value;
}
float Animator::GetFloat(const std::string& name) const {
    int i = Parameter(name, ParamType::Float, "GetFloat");
    return i >= 0 ? values_[i] : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
    int i = Parameter(name, ParamType::Int, "SetInteger");
    // All kinds share one float array; a float holds whole numbers exactly up to 16,777,216.
    if (i >= 0) values_[i] = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
    int i = Parameter(name, ParamType::Int, "GetInteger");
    return i >= 0 ? static_cast<int>(values_[i]) : 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    int i = Parameter(name, ParamType::Bool, "SetBool");
    if (i >= 0) values_[i] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    int i = Parameter(name, ParamType::Bool, "GetBool");
    return i >= 0 && values_[i] != 0;
}
void Animator::SetTrigger(const std::string& name) {
    int i = Parameter(name, ParamType::Trigger, "SetTrigger");
    // Stays raised until a transition that tests it is taken or ResetTrigger lowers it, so raising
    // it twice before then counts once.
    if (i >= 0) values_[i] = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    int i = Parameter(name, ParamType::Trigger, "ResetTrigger");
    if (i >= 0) values_[i] = 0;
}
bool Animator::HasParameter(const std::string& name) const {
    // Accepts a parameter of any type and, unlike the getters, logs nothing when it is missing.
    return controller_ && controller_->FindParameter(name) >= 0;
}

// ---------------------------------------------------------------------------------------------
// States

void Animator::Play(const std::string& state) {
    int s = controller_ ? controller_->FindState(state) : -1;
    if (s < 0) {
        WarnOnce("state " + state,
                 "Animator on \"" + gameObject().name + "\"" +
                     (controller_ ? " (set \"" + loadedName_ + "\"): no state \"" + state + "\""
                                  : " has no animation set; Play(\"" + state + "\") ignored"));
        return;
    }
    // Restarts the state even if it is already playing. Clearing the fade target below makes the
    // change immediate.
    Enter(current_, s);
    next_ = Playing{};
    ++epoch_;
}

bool Animator::HasState(const std::string& state) const {
    return controller_ && controller_->FindState(state) >= 0;
}

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    return controller_ && current_.state >= 0 ? controller_->states[current_.state].name : none;
}

const std::string& Animator::NextStateName() const {
    static const std::string none;
    return controller_ && next_.state >= 0 ? controller_->states[next_.state].name : none;
}

float Animator::NormalizedTime() const {
    if (!controller_ || current_.state < 0) return 0;
    // Counts whole passes too: 3 s into a 2 s state gives 1.5, whether or not the state loops.
    return static_cast<float>(current_.time / controller_->StateLength(current_.state));
}

void Animator::Enter(Playing& p, int state) {
    p = Playing{};
    p.state = state;
}

// ---------------------------------------------------------------------------------------------
// The step

void Animator::Advance(float deltaTime) {
    // Events fire after the pose is written, so receivers see this frame's pose. A worker thread
    // calls PoseStep alone, having been given only animators whose step reaches no event.
    PoseStep(deltaTime);
    if (!due_.empty()) FireEvents(due_);
}

double Animator::StepSeconds(float deltaTime) const {
    // A negative speed counts as 0, so it pauses the animator instead of running it backwards.
    return static_cast<double>(deltaTime) * std::max(0.0f, speed);
}

// Foretells whether the coming step must bind, enter its first state or fire events. A transition
// taken during the step cannot add events, because the state it enters is first advanced in the
// following step.
bool Animator::NeedsGameThread(float deltaTime) const {
    if (!controller_) return false;
    if (!bound_ || current_.state < 0) return true;
    // The same sums as Step's, so the answer is the step's own.
    const double seconds = StepSeconds(deltaTime);
    auto reaches = [&](const Playing& p) {
        return EventsReached(p, p.time, p.time + seconds * controller_->states[p.state].speed, p.fresh,
                             nullptr);
    };
    return reaches(current_) || (next_.state >= 0 && reaches(next_));
}

void Animator::PoseStep(float deltaTime) {
    due_.clear();
    if (!controller_) return;
    if (!bound_) Bind();
    if (current_.state < 0) Enter(current_, controller_->entryState);
    const double seconds = StepSeconds(deltaTime);
    Step(current_, seconds);
    if (next_.state >= 0) {
        Step(next_, seconds);
        // Fades run on the animator's scaled seconds, without the states' own speeds: at animator
        // speed 2, a 0.5 s fade lasts 0.25 s.
        fadeElapsed_ += seconds;
        if (fadeElapsed_ >= fadeDuration_) {
            // The new state keeps the time it gained during the fade, and its transitions may be
            // considered in this same step.
            current_ = next_;
            next_ = Playing{};
        }
    }
    // A cross-fade runs to its end before the next transition is considered.
    if (next_.state < 0) EvaluateTransitions();
    // Comes after the transitions, so a change without a fade already shows the new state's pose
    // in this frame.
    WritePose();
}

void Animator::PrefetchTables() const {
    __builtin_prefetch(&gameObject());
    __builtin_prefetch(values_.data());
    PrefetchRange(bindings_.data(), bindings_.size() * sizeof(Bound));
    PrefetchRange(poseA_.data(), poseA_.size() * sizeof(Pose));
}

void Animator::PrefetchTargetSlots(const World& world) const {
    for (const Bound& b : bindings_) world.PrefetchLive(b.target);
}

// The final argument announces a write, since WritePose stores into these transforms. Loading them
// early changes no result.
void Animator::PrefetchTargets(const World& world) const {
    for (const Bound& b : bindings_)
        if (const Object* target = world.FindLive(b.target))
            __builtin_prefetch(&static_cast<const GameObject*>(target)->transform(), 1);
}

void Animator::Step(Playing& p, double seconds) {
    const AnimatorController::State& state = controller_->states[p.state];
    // On a state's first step its starting point counts as reached, so an event at time 0 fires.
    // Later steps exclude their start, which the step before already covered.
    p.startInclusive = p.fresh;
    p.fresh = false;
    p.prevTime = p.time;
    // The time is not wrapped for loops; ClipTime and EventsReached work out the pass from it.
    p.time += seconds * state.speed;
    EventsReached(p, p.prevTime, p.time, p.startInclusive, &due_);
}

// Finds the events between two state times, the end included and the start only on request, so
// adjoining steps never share one: with steps ending at 0.5 and 0.6, an event at 0.5 belongs to
// the first. Without an output list it stops at the first hit.
bool Animator::EventsReached(const Playing& p, double a, double b, bool startInclusive,
                             std::vector<const AnimationClip::Event*>* out) const {
    const AnimationClip* clip = controller_->StateClip(p.state);
    if (!clip || clip->events.empty()) return false;
    const double length = clip->length;
    auto reached = [&](double t) { return (t > a || (startInclusive && t >= a)) && t <= b; };
    bool any = false;
    auto take = [&](const AnimationClip::Event& e) {
        any = true;
        if (out) out->push_back(&e);
        return !out;  // with nothing to collect, the first one answers
    };
    if (!controller_->states[p.state].loop) {
        for (const auto& e : clip->events)
            if (reached(e.time) && take(e)) return true;
        return any;
    }
    // Every pass through the clip that this step touches, in order. A huge step (a sped-up
    // animator after a long frame) fires at most a bounded number of passes.
    double first = std::floor(a / length), last = std::floor(b / length);
    last = std::min(last, first + 64);
    // With a 1 s clip, an event at 0.2 and a step from 0.9 to 2.1, passes 0 to 2 give 0.2, 1.2 and
    // 2.2, and only 1.2 lies in the step.
    for (double pass = first; pass <= last; pass += 1)
        for (const auto& e : clip->events)
            if (reached(pass * length + e.time) && take(e)) return true;
    return any;
}

bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    // All conditions must hold; a transition without conditions passes, leaving its exit time, if
    // it has one, to decide.
    for (const auto& c : t.conditions) {
        float v = values_[c.parameter];
        bool ok = false;
        switch (c.mode) {
            case Mode::Greater:
                ok = v > c.threshold;
                break;
            case Mode::Less:
                ok = v < c.threshold;
                break;
            case Mode::Equals:
                ok = v == c.threshold;
                break;
            case Mode::NotEqual:
                ok = v != c.threshold;
                break;
            case Mode::If:
                ok = v != 0;
                break;
            case Mode::IfNot:
                ok = v == 0;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorController::Transition& t) const {
    double length = controller_->StateLength(current_.state);
    double a = current_.prevTime / length, b = current_.time / length, e = t.exitTime;
    // A looping state with an exit time below 1 offers the transition once in every pass.
    if (controller_->states[current_.state].loop && e < 1) {
        // The latest pass whose exit point is not beyond b. With exit time 0.75 and a step from
        // 1.7 to 1.8, the pass is 1 and the point 1.75, inside the step; the next step, from 1.8
        // to 1.9, finds 1.75 again and refuses. At b = 0.5 the pass is -1: not there yet.
        double pass = std::floor(b - e);
        if (pass < 0) return false;
        double at = e + pass;
        return at > a || (current_.startInclusive && at >= a);
    }
    // Remains true once reached, so a condition met later can still take the transition.
    return b >= e;
}

void Animator::EvaluateTransitions() {
    const AnimatorController::Transition* chosen = nullptr;
    // The first pass looks at transitions from any state, marked by a negative source, and the
    // second at those from the current one. Within a pass the earliest in the list wins.
    for (int pass = 0; pass < 2 && !chosen; ++pass) {
        for (const auto& t : controller_->transitions) {
            if (pass == 0 ? t.from >= 0 : t.from != current_.state) continue;
            // Otherwise a condition that stays true would restart the state in every step.
            if (t.from < 0 && t.to == current_.state && !t.canTransitionToSelf) continue;
            if (t.hasExitTime && !ExitTimeReached(t)) continue;
            if (!ConditionsHold(t)) continue;
            chosen = &t;
            break;
        }
    }
    if (!chosen) return;
    // Only the chosen transition uses up its triggers; those tested by rejected ones stay raised.
    for (const auto& c : chosen->conditions)
        if (controller_->parameters[c.parameter].type == ParamType::Trigger) values_[c.parameter] = 0;
    if (chosen->duration <= 0) {
        Enter(current_, chosen->to);
    } else {
        Enter(next_, chosen->to);
        fadeElapsed_ = 0;
        fadeDuration_ = chosen->duration;
    }
}

// Seconds into the state's clip, where its pose is sampled.
float Animator::ClipTime(const Playing& p) const {
    const AnimationClip* clip = controller_->StateClip(p.state);
    if (!clip) return 0;
    double length = clip->length;
    // At 2.5 s in a 1 s clip, a looping state samples 0.5 and a one-shot holds its end at 1.
    return static_cast<float>(controller_->states[p.state].loop ? std::fmod(p.time, length)
                                                                : std::min(p.time, length));
}

void Animator::SamplePose(const Playing& p, float t, std::vector<Pose>& out) const {
    // Properties the state has no track for show their rest pose instead of what the previous
    // state left there.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = bindings_[i].rest;
    const AnimationClip* clip = controller_->StateClip(p.state);
    if (!clip) return;
    const bool finite = std::isfinite(t);
    for (const AnimationTrack& track : clip->tracks) {
        Pose& pose = out[track.binding];
        if (track.constant && finite) {
            if (track.property == Property::Rotation)
                pose.rotation = track.constantRotation;
            else
                pose.value = track.keys.front().value;
            continue;
        }
        Vec3 v = track.Sample(t);
        // The angles are interpolated in degrees first and turned into a quaternion afterwards,
        // which preserves swings of more than half a turn.
        if (track.property == Property::Rotation)
            pose.rotation = math::FromEuler(v);
        else
            pose.value = v;
    }
}

void Animator::WritePose() {
    if (bindings_.empty()) return;
    const auto& list = controller_->bindings;
    const float t = ClipTime(current_);
    if (next_.state >= 0) {
        // The outgoing state goes into the first buffer and the incoming one into the second, and
        // the blend overwrites the first, which is what gets written out.
        SamplePose(current_, t, poseA_);
        SamplePose(next_, ClipTime(next_), poseB_);
        // A quarter of the way through, 0.1 s of 0.4 s, the incoming state weighs 0.25.
        float w = fadeDuration_ > 0 ? static_cast<float>(std::min(1.0, fadeElapsed_ / fadeDuration_)) : 1.0f;
        for (std::size_t i = 0; i < poseA_.size(); ++i) {
            if (list[i].property == Property::Rotation)
                poseA_[i].rotation = math::Slerp(poseA_[i].rotation, poseB_[i].rotation, w);
            else
                poseA_[i].value = math::Lerp(poseA_[i].value, poseB_[i].value, w);
        }
        heldState_ = -1;  // a blend, not the state's own pose
    } else {
        const AnimationClip* clip = controller_->StateClip(current_.state);
        const bool still = !clip || clip->still;
        // The same state at the same clip time (a one-shot held at its end), or a state whose
        // pose never changes: poseA_ already holds it. It is written all the same, so whatever
        // moved a bound object in between is put back, as on every other frame.
        const bool sameTime = std::bit_cast<std::uint32_t>(t) == std::bit_cast<std::uint32_t>(heldTime_);
        // Sampling is skipped only while the buffer still belongs to this state. Times are
        // compared by their bits, so even one that is not a number matches itself.
        if (current_.state != heldState_ || !((still && std::isfinite(t)) || sameTime)) {
            SamplePose(current_, t, poseA_);
            heldState_ = current_.state;
            heldTime_ = t;
        }
    }
    World& world = gameObject().world();
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        auto* target = static_cast<GameObject*>(world.FindLive(bindings_[i].target));
        if (!target) continue;
        Transform& t = target->transform();
        switch (list[i].property) {
            case Property::Position:
                t.localPosition = poseA_[i].value;
                break;
            case Property::Rotation:
                t.localRotation = poseA_[i].rotation;
                break;
            case Property::Scale:
                t.localScale = poseA_[i].value;
                break;
        }
    }
}

void Animator::FireEvents(std::vector<const AnimationClip::Event*>& pending) {
    // A receiver may swap the set, play another state, disable or destroy this animator: the
    // events of this step stop there. Everything needed after a call is held locally.
    std::vector<const AnimationClip::Event*> due;
    due.swap(pending);
    // The events point into this controller's clips, and a receiver that swaps the set could
    // otherwise free them during the loop.
    std::shared_ptr<const AnimatorController> keep = controller_;
    World& world = gameObject().world();
    GameObject* object = &gameObject();
    const ObjectId self = Id(), objectId = object->Id();
    const std::uint32_t epoch = epoch_;
    auto stillPlaying = [&] {
        // The epoch catches a Play call or a new set even when the animator itself is still alive
        // and enabled.
        return world.FindLive(self) == this && !IsDestroyed() && isActiveAndEnabled() && epoch_ == epoch;
    };
    std::vector<std::pair<Component*, ObjectId>> receivers;
    for (const AnimationClip::Event* e : due) {
        if (!stillPlaying() || world.FindLive(objectId) != object) return;
        receivers.clear();
        // Receivers are listed before any call, since a called method may add or remove
        // components. Each is looked up again by id just before its turn.
        for (const auto& c : object->Components())
            if (dynamic_cast<Behaviour*>(c.get()) && !c->IsDestroyed())
                receivers.push_back({c.get(), c->Id()});
        bool received = false;
        for (auto& [component, id] : receivers) {
            // Only the receiver is checked here: once an event has begun, its remaining receivers
            // still get it even if the animator was stopped, and just the later events are
            // dropped.
            if (world.FindLive(id) != component || component->IsDestroyed()) continue;
            const MethodInfo* m = component->Type().FindMethod(e->method);
            if (!m) continue;
            received = true;
            m->invoke(component, ConvertArg(e->arg, m->argKind));
        }
        if (!received && world.FindLive(self) == this)
            WarnOnce("event " + e->method, "Animator on \"" + object->name + "\" (set \"" + loadedName_ +
                                               "\"): animation event \"" + e->method + "\" has no receiver");
    }
    // If the animator was destroyed by a receiver, its members must not be touched any more.
    if (world.FindLive(self) == this) {
        due.clear();
        pending.swap(due);  // keeps the capacity for the next step
    }
}

// ---------------------------------------------------------------------------------------------

void Animator::OnEnable() {
    if (!requestedName_.empty() && (!controller_ || requestedName_ != loadedName_)) {
        // Copied because SetController takes a reference and may assign the requested name while
        // still using its argument.
        std::string name = requestedName_;
        SetController(name);
    }
    gameObject().world().System<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
    // The set, state, times and bindings are left alone, so enabling the animator again continues
    // from where it stopped.
    if (auto* system = gameObject().world().FindSystem<AnimationSystem>()) system->Remove(*this);
}

}  // namespace ember

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace ember {

// Plays an animation set (an AnimatorController from data/animators/) on its object: keeps the
// parameter values, follows the transitions, poses the object's named children and fires the
// clips' animation events, which call a method by name on every behaviour of this object that
// reflects it. The AnimationSystem advances every enabled animator in the animation phase.
//
// Names that the set does not know (parameters, states) log one warning each per set and are
// otherwise ignored, as are values of the wrong parameter type.
class Animator : public Behaviour {
    EMBER_COMPONENT(Animator)
  public:
    float speed = 1;  // multiplies every state's speed

    // Swaps the animation set. The object keeps playing: the state of the same name in the new
    // set (at the same normalised time), else the new set's entry state. Parameters that exist
    // in both sets with one type keep their values; the others start at their defaults. False
    // (and the old set keeps playing) when the set cannot be loaded; the loader logs why.
    bool SetController(const std::string& name);
    const std::string& controllerName() const { return loadedName_; }
    const AnimatorController* controller() const { return controller_.get(); }

    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // A trigger stays set until a transition that tests it is taken, or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const;

    // Jumps to the state at its start (no cross-fade), also when it is already playing.
    void Play(const std::string& state);
    bool HasState(const std::string& state) const;
    const std::string& CurrentStateName() const;  // "" before anything plays
    const std::string& NextStateName() const;     // the cross-fade's target, or ""
    bool IsInTransition() const { return next_.state >= 0; }
    bool IsInState(const std::string& state) const { return CurrentStateName() == state; }
    // Of the current state: 1 per pass through its clip; keeps growing as it loops.
    float NormalizedTime() const;

    // One animation step of `deltaTime` game seconds (the AnimationSystem calls it): PoseStep,
    // then the animation events it reached.
    void Advance(float deltaTime);
    // Whether the next step of `deltaTime` must run on the game thread: it first binds the set
    // to the object's children (which looks them up and may warn), or it reaches animation
    // events, which call game code. Changes nothing.
    bool NeedsGameThread(float deltaTime) const;
    // The step without its events: moves the states on, takes a transition and poses the bound
    // objects. It reads and writes only this animator and the transforms it poses, so animators
    // that pose different objects may do this at the same time on other threads, when
    // NeedsGameThread said no and nothing has changed them since.
    void PoseStep(float deltaTime);
    // Calls f(id) for every object the set poses (once bound).
    template <class F>
    void ForEachTarget(F&& f) const {
        for (const Bound& b : bindings_)
            if (!b.target.IsNone()) f(b.target);
    }
    // Hints for the AnimationSystem, which calls them a few animators ahead of Advance so that
    // what the step reads is on its way into the cache: this animator's own tables, then the
    // slots of the objects it poses, then those objects. They change nothing.
    void PrefetchTables() const;
    void PrefetchTargetSlots(const World& world) const;
    void PrefetchTargets(const World& world) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Playing {
        int state = -1;
        bool fresh = true;            // entered and not yet stepped: events at time 0 are still due
        bool startInclusive = false;  // the last step began at the state's very start
        double time = 0;              // seconds into the state, not wrapped
        double prevTime = 0;          // before the last step
    };
    struct Pose {
        Vec3 value{0.0f};
        Quat rotation{1, 0, 0, 0};
    };
    struct Bound {
        ObjectId target;
        Pose rest;
    };
    void Swap(std::shared_ptr<const AnimatorController> next, const std::string& name);
    void SetControllerByEvent(std::string name);
    void Bind();
    void RestoreRest(const AnimatorController& old, const AnimatorController* next);
    static std::string BindingKey(const AnimatorController::Binding& b);
    void Enter(Playing& p, int state);
    double StepSeconds(float deltaTime) const;
    void Step(Playing& p, double seconds);
    // The events of p's clip between the times `from` and `to` of a step (`to` included, `from`
    // when the step began at the state's start), in order, onto `out`; with no list, whether
    // there are any.
    bool EventsReached(const Playing& p, double from, double to, bool startInclusive,
                       std::vector<const AnimationClip::Event*>* out) const;
    void EvaluateTransitions();
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    bool ExitTimeReached(const AnimatorController::Transition& t) const;
    float ClipTime(const Playing& p) const;
    void SamplePose(const Playing& p, float clipTime, std::vector<Pose>& out) const;
    void WritePose();
    void FireEvents(std::vector<const AnimationClip::Event*>& due);
    int Parameter(const std::string& name, AnimatorController::ParameterType type, const char* call) const;
    void WarnOnce(const std::string& key, const std::string& text) const;

    // Every animator in a scene holds these (thousands of them, most never playing): the small
    // members sit together, and the tables that only some animators need are made on first use.
    bool bound_ = false;
    std::uint32_t epoch_ = 0;    // changes when Play or a swap replaces what is playing
    std::string requestedName_;  // the reflected "controller" field
    std::string loadedName_;
    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_;
    Playing current_;
    Playing next_;
    double fadeElapsed_ = 0;
    double fadeDuration_ = 0;
    // What poseA_ holds, when it is one state's sampled pose: a state whose clip does not move,
    // or one sampled again at the same clip time, writes it again without sampling.
    int heldState_ = -1;
    float heldTime_ = 0;
    std::vector<Bound> bindings_;
    std::unique_ptr<std::unordered_map<std::string, Pose>> restByKey_;
    std::vector<Pose> poseA_, poseB_;
    std::vector<const AnimationClip::Event*> due_;  // events reached by this step, in order
    mutable std::unique_ptr<std::unordered_set<std::string>> warned_;
};

}  // namespace ember

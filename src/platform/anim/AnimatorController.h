#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationTrack.h"

namespace ember {

// One animation set: parameters, states playing clips, and the transitions between them.
// Loaded once from data/animators/NAME.json and shared by every animator that plays it.
class AnimatorController {
  public:
    enum class ParameterType { Float, Int, Bool, Trigger };
    enum class ConditionMode { Greater, Less, Equals, NotEqual, If, IfNot };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Float;
        float defaultValue = 0;  // ints, bools (0/1) and triggers (0) are held as floats too
    };
    struct State {
        std::string name;
        int clip = -1;  // -1: an empty state that lasts 1 s
        float speed = 1;
        bool loop = true;
    };
    struct Condition {
        int parameter = 0;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int from = -1;  // -1: from any state
        int to = 0;
        std::vector<Condition> conditions;
        float duration = 0;  // seconds of cross-fade
        bool hasExitTime = false;
        float exitTime = 1;                // normalised time of the source state
        bool canTransitionToSelf = false;  // any-state transitions only
    };
    // A (child path, property) pair some clip animates; animators resolve each once.
    struct Binding {
        std::string path;
        AnimationTrack::Property property = AnimationTrack::Property::Position;
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;  // any-state ones are tried first, then in file order
    std::vector<AnimationClip> clips;
    std::vector<Binding> bindings;
    int entryState = 0;

    int FindParameter(const std::string& parameter) const;  // -1 when unknown
    int FindState(const std::string& state) const;          // -1 when unknown
    float StateLength(int state) const;
    const AnimationClip* StateClip(int state) const;
    // Fills the state index and the binding list; called once the lists are complete.
    void Finish();

  private:
    std::unordered_map<std::string, int> stateIndex_;
};

}  // namespace ember
